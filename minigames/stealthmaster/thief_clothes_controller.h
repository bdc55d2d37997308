#pragma once
// Dresses its character in what it walks over: a pick-up on layer 25 names by its tag the
// wearable to show (and the mesh it hides).
#include <string>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace GameMechBehaviours::MiniGames {

class ThiefClothesController : public engine::Script {
    ENGINE_COMPONENT(ThiefClothesController)
public:
    static constexpr int kWearableLayer = 25;

    struct Wearable {
        engine::Ref<engine::GameObject> _wear;
        engine::Ref<engine::GameObject> _meshToBeClosed;
        std::string objectTag;
        void Reflect(engine::Fields& f);
    };

    void GetDress(const std::string& wearName);

    void OnTriggerEnter(engine::Collider* other) override;
    void Reflect(engine::Fields& f) override;

private:
    std::vector<Wearable> _wears;
};

}  // namespace GameMechBehaviours::MiniGames
