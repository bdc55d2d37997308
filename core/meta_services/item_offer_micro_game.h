#pragma once
// What the item-offer micro-games share: an offer card with a watch and a no-thanks button that
// shows one of the minigame's locked items, the gate that opens it only when the minigame has an
// item left to win in a form this card can show, and a closing animation ("Open" when the item
// was won, else "Close") whose events "FinishWatched" / "FinishUnwatched" end it. It closes once:
// a second result after the closing has started is ignored.
#include <string>

#include "core/levels/micro_game_manager.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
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
    void OnRewardedAdWatched(const std::string& unitid, const std::string& from,
                             AdResult result) override;
    void OnAnimEvent(const std::string& eventKey);

    int ItemToChange() const { return _itemToChange; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMicroGameActivated() override;
    void OnJustAfterMicroGameActivated() override;
    void OnJustBeforeMicroGameDeActivated() override;
    void OnJustAfterMicroGameDeActivated() override {}
    void SetButtonsActive() override;
    void SetButtonsDeactive() override;
    void HandleMicroGameClosing(bool rewardedWatched) override;

    // The won item becomes the selected one; the one selected so far stays unlocked.
    void SwitchToOfferedItem();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEventTrigger;
    engine::Ref<engine::Button> _rewardedButton;
    engine::Ref<engine::Button> _noThanksButton;
    engine::Ref<engine::Image> _changeableShowRewardedObjectImage;
    engine::Ref<engine::Text> _changeableShowRewardedObjectName;
    int _itemToChange = 0;

private:
    void SetButtonsInteractable(bool value);
    void Unsubscribe();
    bool _closing = false;
    bool _subscribed = false;
};

}  // namespace GameMechBehaviours::MicroGames
