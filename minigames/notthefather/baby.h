#pragma once
// The couple's baby: the model the dad holds and the photo for the clipboard.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace GameMechBehaviours::MiniGames {

class Baby : public engine::Script {
    ENGINE_COMPONENT(Baby)
public:
    engine::Transform* BabyModelParent() const { return _babyModelParent.get(); }
    engine::Transform* BabyPhotoParent() const { return _babyPhotoParent.get(); }

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Transform> _babyModelParent;
    engine::Ref<engine::Transform> _babyPhotoParent;
};

}  // namespace GameMechBehaviours::MiniGames
