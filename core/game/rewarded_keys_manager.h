#pragma once
// Keys and the chest room. In a level that uses keys a bubble floats over the minigame; its key
// (or one the minigame collects itself) flies into the key slots, and the third key freezes the
// game and opens the chest room until the room reports it is done.
#include <functional>
#include <memory>

#include "core/levels/mini_game_result.h"
#include "core/util/tween_wrapper.h"
#include "engine/math/math.h"

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

class ChestOpeningMetaMiniGameManager;

namespace UI::Overlays {
class Floating3DItemOverlayUIElement;
}

namespace Managers {

class RewardedKeysManager : public engine::Script {
    ENGINE_COMPONENT(RewardedKeysManager)
public:
    // The game holds one; a second copy in content is an error and left out.
    static constexpr bool kUnique = true;
    static constexpr const char* kThisLevelCollectedKeyCountKey = "THISLEVELCOLLECTEDKEYCOUNT";

    static engine::Event<> BubblePopped;
    static engine::Event<> RewardedGameOpening;
    static engine::Event<> RewardedGameOpened;
    static engine::Event<> RewardedGameClosed;
    // The chest room has opened; the minigame host shows it in the room's own lighting.
    static engine::Event<ChestOpeningMetaMiniGameManager*> ChestMiniGameOpening;

    static RewardedKeysManager* Instance();

    static constexpr float kChestTransitionSeconds = 0.5f;
    static constexpr float kAfterChestRoomDelay = 1.f;
    static constexpr const char* kChestRoomCloseEvent = "UI_Screen_ChestRoom_Close";

    // Money from chests opened with free keys, summed over the whole run.
    static int SessionScoreOnlyNonRewarded();
    static int SessionSecondaryScoreOnlyNonRewarded();
    static int CollectedKeyCountOnThisLevel();
    static bool ThisLevelKeysAreEnabled();
    static ::ChestOpeningMetaMiniGameManager* ChestRoom();

    virtual void Initialize();
    void Start() override;
    void OnDestroy() override;

    void OnRewardedKeyBubblePopped(UI::Overlays::Floating3DItemOverlayUIElement* element);
    void OnMiniGameInGameKeyCollected(engine::Vector3 screenPosition, engine::Quaternion rotation);
    void OnKeyCountUpdated();
    void OnLevelSessionStarted() {}
    void OnFrontMicroGameFinishedOrNeverOpened();
    void OnLevelSessionCompleted(const MiniGameResult& obj);
    void OnChestOpened(int amount, bool isRewarded, bool gainPrimaryScore);
    void OnChestGameFinished();

    void OpenChestGame();
    void CloseChestGame();
    // The physics-sync loop of the open chest room (null or cancelled when closed).
    const Utilities::TweenWrapper* transformSyncWrapper() const {
        return _transformSyncWrapper.get();
    }

    // Settles the level's key bubble before a minigame reports its end, then runs onChecked:
    // at once, or 1 s after the chest room closes when the bubble's key is the third.
    static void CheckKeysAndDo(std::function<void()> onChecked);
    // After the chest room: the key bubble comes back when this level still has a key to give.
    void ReopenKeyLayer();
    // The key of this level has been collected.
    static bool IsThisLevelCollected();
    // Keys are in play in this level (the level uses keys, the minigame has no own key
    // collection and this level's key is not collected yet).
    static bool ThisLevelHasKeys();

private:
    // The minigame's camera object and canvas give way to the chest room and come back after.
    static void SetMiniGameViewActive(bool active);

    engine::Ref<::ChestOpeningMetaMiniGameManager> _currentChestOpeningMetaMiniGameManager;
    std::shared_ptr<Utilities::TweenWrapper> _transformSyncWrapper;
};

}  // namespace Managers
