#pragma once
// The root of one NotTheFather level: the couple, their baby, the two DNA prints and whether
// this man is the baby's father.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "minigames/notthefather/baby.h"
#include "minigames/notthefather/dad.h"
#include "minigames/notthefather/mom.h"

namespace GameMechBehaviours::MiniGames {

class NotTheFatherLevel : public engine::Script {
    ENGINE_COMPONENT(NotTheFatherLevel)
public:
    bool TrueFather() const { return _trueFather; }
    GameMechBehaviours::MiniGames::Mom* Mom() const { return _mom.get(); }
    GameMechBehaviours::MiniGames::Dad* Dad() const { return _dad.get(); }
    GameMechBehaviours::MiniGames::Baby* Baby() const { return _baby.get(); }
    engine::Transform* DadDna() const { return _dadDNA.get(); }
    engine::Transform* BabyDna() const { return _babyDNA.get(); }

    void Reflect(engine::Fields& f) override;

private:
    bool _trueFather = false;
    engine::Ref<GameMechBehaviours::MiniGames::Mom> _mom;
    engine::Ref<GameMechBehaviours::MiniGames::Dad> _dad;
    engine::Ref<GameMechBehaviours::MiniGames::Baby> _baby;
    engine::Ref<engine::Transform> _dadDNA;
    engine::Ref<engine::Transform> _babyDNA;
};

}  // namespace GameMechBehaviours::MiniGames
