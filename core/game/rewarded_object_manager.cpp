#include "core/game/rewarded_object_manager.h"

#include "core/game/games_that_have_rewarded_objects.h"
#include "engine/prefs/player_prefs.h"

using engine::PlayerPrefs;

namespace Managers {

ENGINE_REGISTER_COMPONENT(RewardedObjectManager);

const std::vector<MiniGameTypes>& RewardedObjectManager::RewardedLevelTypes() {
    return GamesThatHaveRewardedObjects::RewardedLevelTypes;
}

const std::map<MiniGameTypes, int>& RewardedObjectManager::RewardedLevelTypesItemCount() {
    return GamesThatHaveRewardedObjects::RewardedLevelTypesItemCount;
}

bool RewardedObjectManager::FirstRunInit() {
    return PlayerPrefs::HasKey(REWARDED_OBJECT_DATA_FIRST_RUN_INIT);
}

void RewardedObjectManager::set_FirstRunInit(bool value) {
    PlayerPrefs::SetString(REWARDED_OBJECT_DATA_FIRST_RUN_INIT, value ? "True" : "False");
    PlayerPrefs::Save();
}

void RewardedObjectManager::Initialize() {
    if (FirstRunInit()) return;
    // Every kind's row and the mark that they are written reach the file together: one sync
    // instead of one per item, and a run cut short leaves no half-written first run.
    PlayerPrefs::Batch batch;
    for (MiniGameTypes kind : RewardedLevelTypes()) WriteDefaultRow(kind);
    set_FirstRunInit(true);
}

std::string RewardedObjectManager::CastItemDataToString(MiniGameTypes miniGameType, int itemId) {
    return ToString(miniGameType) + "_" + std::to_string(itemId);
}

int RewardedObjectManager::GetItemCount(MiniGameTypes miniGameType) const {
    auto& table = RewardedLevelTypesItemCount();
    auto it = table.find(miniGameType);
    return it == table.end() ? 0 : it->second;
}

bool RewardedObjectManager::IsItemOfKind(MiniGameTypes miniGameType, int itemId) const {
    return itemId >= 0 && itemId < GetItemCount(miniGameType);
}

void RewardedObjectManager::WriteDefaultRow(MiniGameTypes miniGameType) {
    PlayerPrefs::Batch batch;
    const int count = GetItemCount(miniGameType);
    for (int i = 1; i < count; ++i) {
        PlayerPrefs::SetInt(CastItemDataToString(miniGameType, i),
                            static_cast<int>(ItemStatus::Lock));
        PlayerPrefs::Save();
    }
    PlayerPrefs::SetInt(CastItemDataToString(miniGameType, 0),
                        static_cast<int>(ItemStatus::Selected));
    PlayerPrefs::Save();
}

void RewardedObjectManager::SetItemDataIfNull(MiniGameTypes miniGameType, int index) {
    // An item the kind does not have never gets a key of its own, so asking for it would rewrite
    // the row, and wipe what the player unlocked, every time.
    if (!IsItemOfKind(miniGameType, index)) return;
    if (!PlayerPrefs::HasKey(CastItemDataToString(miniGameType, index)))
        WriteDefaultRow(miniGameType);
}

void RewardedObjectManager::SetItemData(MiniGameTypes miniGameType, int itemId, ItemStatus status) {
    PlayerPrefs::SetInt(CastItemDataToString(miniGameType, itemId), static_cast<int>(status));
    PlayerPrefs::Save();
}

ItemStatus RewardedObjectManager::GetItemData(MiniGameTypes miniGameType, int itemId) {
    SetItemDataIfNull(miniGameType, itemId);
    return static_cast<ItemStatus>(
        PlayerPrefs::GetInt(CastItemDataToString(miniGameType, itemId), 0));
}

int RewardedObjectManager::GetSelectedItem(MiniGameTypes miniGameType) {
    for (int index = GetItemCount(miniGameType) - 1; index >= 0; --index) {
        SetItemDataIfNull(miniGameType, index);
        if (PlayerPrefs::GetInt(CastItemDataToString(miniGameType, index), 0) ==
            static_cast<int>(ItemStatus::Selected))
            return index;
    }
    return 0;
}

}  // namespace Managers
