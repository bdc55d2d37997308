#pragma once
// What the item-offer micro-games share: an offer card with a watch and a no-thanks button, the
// gate that opens it only when the minigame has an item left to win in a form this card can
// show, and a closing animation ("Open" when the ad was watched, else "Close") whose events
// "FinishWatched" / "FinishUnwatched" end it.
#include <string>

#include "core/levels/micro_game_manager.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine
namespace Utilities {
class AnimEventTriggerDetector;
}

namespace GameMechBehaviours::MicroGames {

class ItemOfferMicroGame : public MiniGames::MicroGameManager {
    ENGINE_COMPONENT(ItemOfferMicroGame)
public:
    static constexpr const char* kFinishWatched = "FinishWatched";
    static constexpr const char* kFinishUnwatched = "FinishUnwatched";

    bool CheckMicroGameCanBeOpened(bool hasRewardedObjects, MiniGameTypes miniType,
                                   bool frontMicroGame, bool is2D, bool is3D, int prize,
                                   bool restarted) override;
    void OnAnimEvent(const std::string& eventKey);

    static void RegisterOperations(engine::Operations<ItemOfferMicroGame>& ops);
    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

protected:
    void OnJustBeforeMicroGameActivated() override {}
    void OnJustAfterMicroGameActivated() override {}
    void OnJustBeforeMicroGameDeActivated() override {}
    void OnJustAfterMicroGameDeActivated() override {}
    void HandleRewardedButtonEvent() override {}
    void HandleNoThanksButtonEvent() override {}
    void SetButtonsActive() override;
    void SetButtonsDeactive() override;
    void HandleMicroGameClosing(bool rewardedWatched) override;

    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEventTriggerDetector;
    engine::Ref<engine::Button> _rewardedButton;
    engine::Ref<engine::Button> _noThanksButton;

private:
    void SetButtonsInteractable(bool value);
    bool _closing = false;
};

}  // namespace GameMechBehaviours::MicroGames
