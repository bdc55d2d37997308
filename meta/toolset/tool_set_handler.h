#pragma once
// A bar of three tools for a minigame: tool 0 free, tool 1 bought with primary money, tool 2
// unlocked by a rewarded ad. The tool states are the minigame kind's rewarded-item states (item
// index = tool index), so a choice lasts across levels and runs; the selected tool's pieces are
// shown and the others' hidden. The minigame that carries one calls Initialize at its start,
// CheckItemsStatus after it and OnMiniGameDeActivated at its end. The bar is off on the first
// level and for a game letter outside the configuration's toolset list.
#include <string>
#include <vector>

#include "core/levels/feedback_type.h"
#include "core/levels/mini_game_types.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "meta/toolset/rewarded_object.h"
#include "services/ads/ad_result.h"

namespace GameMechBehaviours::MiniGames {
class MiniGameManager;
}
namespace Managers {
class RewardedObjectManager;
}

class ToolSetUi;

class ToolSetHandler : public engine::Script {
    ENGINE_COMPONENT(ToolSetHandler)
public:
    static constexpr const char* kBuyEvent = "UI_Button_ToolBox_Buy";
    static constexpr const char* kRewardedEvent = "UI_Button_Rewarded_ToolBox_Get";
    static constexpr float kSelectDelay = 1.f;

    bool IsEnabled = true;
    engine::Event<> OnObjectChanged;

    void Initialize(GameMechBehaviours::MiniGames::MiniGameManager* manager);
    void CheckItemsStatus();
    void OnMiniGameDeActivated();
    void RegisterItemManually(const std::vector<engine::Transform*>& objectTransforms, int index,
                              engine::Sprite* icon = nullptr);
    void RegisterItemManually(engine::Transform* objectTransform, int index,
                              engine::Sprite* icon = nullptr);
    void OnSelectButtonPressed(int index) { SelectObject(index); }
    void OnCoinButtonPressed();
    void OnRewardedButtonPressed();
    void DeActivateInSpecifiedLevelIndex(int levelIndex);
    void SelectObject(int index);

    // The minigame kind's name, then the rewarded event's.
    std::string RewardedPlacement() const;
    const RewardedObject& Tool(int index) const { return _rewardedObjects[index]; }

    void Reflect(engine::Fields& f) override;
    void OnDestroy() override;

private:
    void OnRewardedAdWatched(const std::string& unitid, const std::string& from, AdResult result);
    void OnGameScoreUpdated(int score, const FeedbackList& feedback);
    void ShowPieces(int index, bool visible);
    void Unsubscribe();
    MiniGameTypes Kind() const;

    engine::Ref<ToolSetUi> _toolSetUi;
    std::vector<RewardedObject> _rewardedObjects = std::vector<RewardedObject>(3);
    int _coinObjectPrice = 0;
    bool _doNotChangeTools = false;
    engine::Ref<GameMechBehaviours::MiniGames::MiniGameManager> _miniGameManager;
    engine::Ref<Managers::RewardedObjectManager> _rewardedObjectManager;
    bool _subscribed = false;
};
