#pragma once
// A piece of evidence (on layer 8): it loads while the lens rests on it and, when its loading
// animation ends, reveals itself and counts for its level, once.
#include <string>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "minigames/suspiciouspartner/state_of_suspicion.h"

namespace engine {
class Animator;
}
namespace Utilities {
class AnimEventTriggerDetector;
}

namespace GameMechBehaviours::MiniGames {

class SuspiciousPartner_Level;

class SuspiciousPartner_Object : public engine::Script {
    ENGINE_COMPONENT(SuspiciousPartner_Object)
public:
    static constexpr int kEvidenceLayer = 8;

    void InitObject(SuspiciousPartner_Level* level);
    void Loading();
    void Cancel();
    void Collect();
    void SetAnimator(const std::string& trigger);

    StateOfSuspicion ObjectIs() const { return _objectIs; }
    bool Revealed() const { return _revealed; }

    static void RegisterOperations(engine::Operations<SuspiciousPartner_Object>& ops);
    void Reflect(engine::Fields& f) override;

private:
    StateOfSuspicion _objectIs = StateOfSuspicion::Innocent;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEvent;
    engine::Ref<SuspiciousPartner_Level> _level;
    bool _revealed = false;
};

}  // namespace GameMechBehaviours::MiniGames
