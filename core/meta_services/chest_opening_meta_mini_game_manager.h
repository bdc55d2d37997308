#pragma once
// The chest room the third key opens. The key manager opens and closes it; inside, each tap on a
// chest spends one of the room's keys and opens that chest. With the keys spent the room offers
// more keys for a rewarded ad ("3MoreKeys") or lets the player leave; ChestGameFinished tells
// the key manager the room is done. While shown it replaces the scene's lighting.
#include <string>
#include <vector>

#include "core/levels/i_light_and_shadow_settings_overridable.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "services/ads/ad_result.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

class BaseChestBehaviour;

class ChestOpeningMetaMiniGameManager
    : public engine::Script,
      public GameMechBehaviours::Interfaces::LightAndShadowSettingsOverridable {
    ENGINE_COMPONENT(ChestOpeningMetaMiniGameManager)
public:
    static constexpr const char* kMoreKeysPlacement = "3MoreKeys";
    static constexpr float kFinishAfterExtraKeysSeconds = 1.f;

    engine::Event<> ChestGameFinished;

    void Open();
    void Close();

    // The room's buttons.
    void OnWatchAdClicked();
    void OnNoThanksClicked();
    void OnRewardedAdWatched(const std::string& unitid, const std::string& from, AdResult result);

    int KeysLeft() const { return _keysLeft; }
    bool ExtraKeysGiven() const { return _extraKeysGiven; }
    const std::vector<engine::Ref<BaseChestBehaviour>>& Chests() const { return _chests; }

    static void RegisterOperations(engine::Operations<ChestOpeningMetaMiniGameManager>& ops);
    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnChestTapped(BaseChestBehaviour* chest);
    void ResetKeys();
    void SetOfferButtonsVisible(bool visible);
    void SetOverlayOpen(bool open);

    std::vector<engine::Ref<BaseChestBehaviour>> _chests;
    std::vector<engine::Ref<engine::Transform>> _chestPositions;
    // The room's key objects, one per key to spend.
    std::vector<engine::Ref<engine::GameObject>> _keys;
    engine::Ref<engine::Button> _watchAdButton;
    engine::Ref<engine::Button> _noThanksButton;

    bool _extraKeysGiven = false;
    int _keysLeft = 0;
    bool _adHandlerSubscribed = false;
};
