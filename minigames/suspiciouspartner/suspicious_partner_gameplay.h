/*
 * Declares the link between the mini game and a level. The mini game calls InitGameplay and
 * listens to GameFinished; the level reaches the boxes through UIObjects and reports the end
 * through FinishGameplay, so control comes back up without the level knowing the mini game.
 */
#pragma once
// Suspicious_Partner's play: the level for the index, its evidence wired to the lens, and the
// verdict once every piece is revealed.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "minigames/suspiciouspartner/mercek_detector.h"
#include "minigames/suspiciouspartner/state_of_suspicion.h"
#include "minigames/suspiciouspartner/suspicious_partner_level.h"
#include "minigames/suspiciouspartner/ui_objects_handler.h"

namespace engine {
class Animator;
}

namespace GameMechBehaviours::MiniGames {

class SuspiciousPartner_Gameplay : public engine::Script {
    ENGINE_COMPONENT(SuspiciousPartner_Gameplay)
public:
    static constexpr float kLensOutDistance = 5.f;
    static constexpr float kLensOutSeconds = 0.25f;

    // Carries no verdict: an innocent and a cheating partner both raise it the same way.
    engine::Event<> GameFinished;

    void InitGameplay(int levelIndex);
    void OneMoreObjectSeen(int index, StateOfSuspicion status);
    void MercekOut();
    void FinishGameplay(StateOfSuspicion result);

    SuspiciousPartner_Level* CurrentLevel() const { return _currentLevel.get(); }
    const std::vector<engine::Ref<SuspiciousPartner_Level>>& Levels() const { return _levels; }
    Mercek_Detector* Mercek() const { return _mercek.get(); }
    UIObjectsHandler* UIObjects() const { return _uiObjectsHandler.get(); }

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Animator> _charAnimator;
    engine::Ref<engine::Animator> _ladyAnimator;
    // Order matters, since the level index picks the entry by position and starts over past the
    // end.
    std::vector<engine::Ref<SuspiciousPartner_Level>> _levels;
    engine::Ref<Mercek_Detector> _mercek;
    engine::Ref<UIObjectsHandler> _uiObjectsHandler;
    // Empty until InitGameplay finds a level, so CurrentLevel can return null.
    engine::Ref<SuspiciousPartner_Level> _currentLevel;
};

}  // namespace GameMechBehaviours::MiniGames
