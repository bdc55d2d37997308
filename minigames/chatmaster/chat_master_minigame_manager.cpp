/*
 * Remembers the manager activated last and turns the chat's result into the minigame's ending. A
 * win goes to the base class together with its delay, while a loss only opens the rewarded popup
 * once the delay is over and reports no finish by itself.
 */
#include "minigames/chatmaster/chat_master_minigame_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/tween/tween.h"

namespace MiniGames::ChatMaster {

ENGINE_REGISTER_COMPONENT(ChatMasterMinigameManager);

namespace {
engine::Ref<ChatMasterMinigameManager>& InstanceRef() {
    static engine::Ref<ChatMasterMinigameManager> instance;
    return instance;
}
// The static outlives the objects it refers to, so it is emptied at each static reset.
ENGINE_STATIC_RESET([] { InstanceRef() = {}; });
}  // namespace

ChatMasterMinigameManager* ChatMasterMinigameManager::Instance() {
    return InstanceRef().get();
}

void ChatMasterMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
}

// The conversation is the same whatever the level index.
void ChatMasterMinigameManager::OnJustBeforeMiniGameActivated(int) {
    // Set before activation, so Instance() already answers when the chat starts.
    InstanceRef() = engine::Ref<ChatMasterMinigameManager>(this);
}

void ChatMasterMinigameManager::Finish(bool success, float delay) {
    if (success) {
        FinishMiniGame(true, delay);
        return;
    }
    // Stand-alone: the popup opens only while this minigame is still there.
    engine::Tween::DelayedCall(delay, [self = engine::Ref<ChatMasterMinigameManager>(this)] {
        if (auto* m = self.get()) m->OpenRewardedPopup();
    });
}

}  // namespace MiniGames::ChatMaster
