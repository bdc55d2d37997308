/*
 * Connects the round to the shared mini game flow: activation starts the gameplay for the level
 * index, and its GameFinished event leads to FinishMiniGame. It also shows the one rewarded object
 * that matches the selected item.
 */
#include "minigames/suspiciouspartner/suspicious_partner_mini_game.h"

#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(SuspiciousPartner_MiniGame);

namespace {
// Falls back to item 0 when there is no game manager or no item manager, so the first object
// shows.
int SelectedItem(MiniGameTypes type) {
    if (!GameManager::Initialized()) return 0;
    auto* items = GameManager::RewardedObjectManager();
    return items ? items->GetSelectedItem(type) : 0;
}
}  // namespace

void SuspiciousPartner_MiniGame::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_miniGameCamera", _miniGameCamera);
    f.Field("_miniGameCanvas", _miniGameCanvas);
    f.Field("_gameplay", _gameplay);
}

void SuspiciousPartner_MiniGame::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    auto* gameplay = _gameplay.get();
    if (!gameplay) {
        engine::Log::Error("SuspiciousPartner_MiniGame: no gameplay to start");
        return;
    }
    gameplay->InitGameplay(minigameLevelIndex);
    gameplay->GameFinished.Add(this, &SuspiciousPartner_MiniGame::FinishGame);
}

void SuspiciousPartner_MiniGame::FinishGame() {
    // Either verdict counts as a win; the delay gives the outro time to play.
    FinishMiniGame(true, kFinishDelay);
}

// Hides all objects before choosing, so at most one shows. An index outside the list or an empty
// entry is logged and leaves them all hidden. The flag plays no part in the choice.
void SuspiciousPartner_MiniGame::HandleRewardedObject(bool) {
    auto& objects = RewardedGameObjectsHideable.Object;
    for (auto& o : objects)
        if (auto* go = o.get()) go->SetActive(false);
    const int item = SelectedItem(_gameType);
    if (item < 0 || item >= static_cast<int>(objects.size()) ||
        !objects[static_cast<size_t>(item)].get()) {
        engine::Log::Error(
            "SuspiciousPartner_MiniGame: no rewarded object for item {} ({} objects)", item,
            objects.size());
        return;
    }
    objects[static_cast<size_t>(item)]->SetActive(true);
}

}  // namespace GameMechBehaviours::MiniGames
