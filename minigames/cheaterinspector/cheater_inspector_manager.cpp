/*
 * Starts the gameplay at the level index it is handed and ends the minigame when GameFinished is
 * raised. A win runs on two delays counted from the same call: the "Finished" trigger at 0.75 s
 * and the result at 3 s, which leaves the animation 2.25 s.
 */
#include "minigames/cheaterinspector/cheater_inspector_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(CheaterInspector_Manager);

void CheaterInspector_Manager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_miniGameCamera", _miniGameCamera);
    f.Field("_miniGameCanvas", _miniGameCanvas);
    f.Field("_animator", _animator);
    f.Field("_gameplay", _gameplay);
}

void CheaterInspector_Manager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    auto* gameplay = _gameplay.get();
    if (!gameplay) {
        engine::Log::Error("CheaterInspector_Manager: no gameplay to start");
        return;
    }
    gameplay->InitGameplay(minigameLevelIndex);
    // Removing first keeps a single subscription when the same game is activated again; with two,
    // one win would run FinishGame twice.
    gameplay->GameFinished.Remove(this, &CheaterInspector_Manager::FinishGame);
    gameplay->GameFinished.Add(this, &CheaterInspector_Manager::FinishGame);
}

void CheaterInspector_Manager::FinishGame() {
    engine::Tween::DelayedCall(gameObject(), kFinishedTriggerDelay, [this] {
        if (auto* a = _animator.get()) a->SetTrigger("Finished");
    });
    FinishMiniGame(true, kFinishDelay);
}

}  // namespace GameMechBehaviours::MiniGames
