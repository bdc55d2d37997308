#pragma once
// The chest room the third key opens. The key manager opens and closes it; inside, each tap on a
// closed chest uses one of the room's keys and opens that chest. With the keys used up the room
// offers three more keys for a rewarded ad ("3MoreKeys", once a visit) or lets the player leave;
// ChestGameFinished tells the key manager the room is done. While shown it replaces the scene's
// lighting.
#include <string>
#include <vector>

#include "core/levels/i_light_and_shadow_settings_overridable.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "services/ads/ad_result.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

class BaseChestBehaviour;
class ChestBehaviour;
class KeyBehaviour;

class ChestOpeningMetaMiniGameManager
    : public engine::Script,
      public GameMechBehaviours::Interfaces::LightAndShadowSettingsOverridable {
    ENGINE_COMPONENT(ChestOpeningMetaMiniGameManager)
public:
    static constexpr const char* kMoreKeysPlacement = "3MoreKeys";
    static constexpr const char* kMoreKeysEvent = "UI_Button_Rewarded_MoreKeys";
    static constexpr float kFinishAfterExtraKeysSeconds = 1.f;

    engine::Event<> ChestGameFinished;

    void Open();
    void Close();
    void ResetGame();
    // Every place gets one chest, drawn at random.
    void FillRandom();

    // The room's buttons.
    void OnWatchRewardedClicked();
    void OnNoThanksClicked();

    bool X3KeysAreUsed() const { return _x3KeysAreUsed; }
    const std::vector<engine::Ref<BaseChestBehaviour>>& Chests() const { return _chests; }
    const std::vector<engine::Ref<KeyBehaviour>>& Keys() const { return _keyBehaviours; }

    static void RegisterOperations(engine::Operations<ChestOpeningMetaMiniGameManager>& ops);
    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnChestClicked(ChestBehaviour* chest);
    void OnMoreKeysAdWatched(const std::string& unitid, const std::string& from, AdResult result);
    void DropMoreKeysHandler();
    void SetButtonVisible(engine::Button* button, bool visible);

    std::vector<engine::Ref<BaseChestBehaviour>> _chests;
    std::vector<engine::Ref<engine::Transform>> _chestParents;
    std::vector<engine::Ref<KeyBehaviour>> _keyBehaviours;
    engine::Ref<engine::Button> _watchRewardedButton;
    engine::Ref<engine::Button> _noThanksButton;
    bool _x3KeysAreUsed = false;
    bool _moreKeysHandlerSubscribed = false;
};
