#pragma once
// Keys and the chest room. For now it carries the events saved progress books from and resets
// the per-level key count when a level completes; the bubble, the slots and the chest room come
// with the meta game.
#include <any>
#include <functional>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

class ChestOpeningMetaMiniGameManager;

namespace Managers {

class RewardedKeysManager : public engine::Script {
    ENGINE_COMPONENT(RewardedKeysManager)
public:
    static constexpr const char* kThisLevelCollectedKeyCountKey = "THISLEVELCOLLECTEDKEYCOUNT";

    static engine::Event<> BubblePopped;
    static engine::Event<> RewardedGameOpening;
    static engine::Event<> RewardedGameOpened;
    static engine::Event<> RewardedGameClosed;
    // The chest room has opened; the minigame host shows it in the room's own lighting.
    static engine::Event<ChestOpeningMetaMiniGameManager*> ChestMiniGameOpening;

    static RewardedKeysManager* Instance();

    virtual void Initialize();
    void OnLevelSessionCompleted(const std::any& obj);

    // Settles the level's key bubble before a minigame reports its end, then runs onChecked.
    // Until the chest-room flow is in, a third key does not hold the action back.
    static void CheckKeysAndDo(std::function<void()> onChecked);
    // After the chest room: the key bubble comes back when this level still has a key to give.
    void ReopenKeyLayer();
    // The key of this level has been collected.
    static bool IsThisLevelCollected();
    // Keys are in play in this level (the level uses keys, the minigame has no own key
    // collection and this level's key is not collected yet).
    static bool ThisLevelHasKeys();
};

}  // namespace Managers
