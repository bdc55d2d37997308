/*
 * Ties the round to the level flow. Activation starts the round and then listens for its verdict;
 * a win is passed to the base class with a delay, while a loss waits on a tween before it asks for
 * the second chance.
 */
#include "minigames/phonegalleryclean/phone_gallery_clean_mini_game.h"

#include "engine/content/reflect.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(PhoneGalleryClean_MiniGame);

void PhoneGalleryClean_MiniGame::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_miniGameCamera", _miniGameCamera);
    f.Field("_miniGameCanvas", _miniGameCanvas);
    f.Field("_gameplay", _gameplay);
}

void PhoneGalleryClean_MiniGame::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    PhoneGalleryClean_GamePlay* play = _gameplay.get();
    // A round that can't start is left unheard, so no verdict arrives.
    if (!play || !play->InitGameplay(minigameLevelIndex)) return;
    play->GameFinished.Add(this, &PhoneGalleryClean_MiniGame::FinishGame);
}

void PhoneGalleryClean_MiniGame::FinishGame(bool value) {
    if (value) {
        FinishMiniGame(true, kFinishDelay);
        return;
    }
    // Stand-alone: a minigame restarted or torn down meanwhile is gone, and opens nothing.
    engine::Tween::DelayedCall(
        kFinishDelay, [self = engine::Ref<PhoneGalleryClean_MiniGame>(this)] {
            // The finished check keeps the popup from opening over a minigame that ended during
            // the wait.
            if (PhoneGalleryClean_MiniGame* m = self.get(); m && !m->IsFinished())
                m->OpenRewardedPopup();
        });
}

}  // namespace GameMechBehaviours::MiniGames
