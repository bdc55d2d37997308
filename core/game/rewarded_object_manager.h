#pragma once
// Per minigame kind, the state of each rewarded item in the preferences store ("<kind>_<item>")
// and which item is selected. Every item write is flushed at once; a kind's default row, and
// the first run's rows, are written as one.
#include <map>
#include <string>
#include <vector>

#include "core/game/item_status.h"
#include "core/levels/mini_game_types.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace Managers {

class RewardedObjectManager : public engine::Script {
    ENGINE_COMPONENT(RewardedObjectManager)
public:
    // The game holds one; a second copy in content is an error and left out.
    static constexpr bool kUnique = true;
    static constexpr const char* REWARDED_OBJECT_DATA_FIRST_RUN_INIT = "__RODI__";

    static const std::vector<MiniGameTypes>& RewardedLevelTypes();
    static const std::map<MiniGameTypes, int>& RewardedLevelTypesItemCount();
    // Whether the first-run states have been written.
    static bool FirstRunInit();
    static void set_FirstRunInit(bool value);

    virtual void Initialize();
    // An item number outside the kind's items reads as Lock and writes nothing.
    ItemStatus GetItemData(MiniGameTypes miniGameType, int itemId);
    void SetItemData(MiniGameTypes miniGameType, int itemId, ItemStatus status);
    int GetItemCount(MiniGameTypes miniGameType) const;
    // The highest-numbered selected item; 0 when none is or the kind has no items.
    int GetSelectedItem(MiniGameTypes miniGameType);
    // Writes the kind's default row when this item has no stored state.
    void SetItemDataIfNull(MiniGameTypes miniGameType, int index);
    static std::string CastItemDataToString(MiniGameTypes miniGameType, int itemId);

private:
    void WriteDefaultRow(MiniGameTypes miniGameType);
    bool IsItemOfKind(MiniGameTypes miniGameType, int itemId) const;
};

}  // namespace Managers
