/*
 * Supplies the shared behaviour of offer cards: the gate that decides whether one may open, the
 * button wiring and the way it closes. Button clicks go to the inherited handlers, and a closing
 * request starts an animation whose end event comes back through OnAnimEvent and deactivates the
 * micro-game. The event name carries whether the ad was watched, so that outcome is not stored
 * between the two steps. A card without a running animator is deactivated at once.
 */
#include "meta/microgames/item_offer_micro_game.h"

#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"

namespace GameMechBehaviours::MicroGames {

// Makes the class available to scene data by type name; subclasses need a registration of their
// own.
ENGINE_REGISTER_COMPONENT(ItemOfferMicroGame);

void ItemOfferMicroGame::RegisterOperations(engine::Operations<ItemOfferMicroGame>& ops) {
    // Lets an animation call OnAnimEvent by name, besides the route through the relay's event.
    ops.Add("OnAnimEvent", &ItemOfferMicroGame::OnAnimEvent);
}

void ItemOfferMicroGame::Reflect(engine::Fields& f) {
    MicroGameManager::Reflect(f);
    f.Field("_animator", _animator);
    f.Field("_animEventTriggerDetector", _animEventTriggerDetector);
    f.Field("_rewardedButton", _rewardedButton);
    f.Field("_noThanksButton", _noThanksButton);
}

// Each reference is optional: a card without one of these parts simply goes without that input.
void ItemOfferMicroGame::Awake() {
    if (auto* b = _rewardedButton.get())
        b->onClick.AddListener([this] { OnRewardedPressed(); }, this);
    if (auto* b = _noThanksButton.get())
        b->onClick.AddListener([this] { OnNoThanksClicked(); }, this);
    if (auto* relay = _animEventTriggerDetector.get())
        relay->AnimEventOccured.Add(this, &ItemOfferMicroGame::OnAnimEvent);
}

void ItemOfferMicroGame::OnDestroy() {
    // Undoes the subscription from Awake, so the relay cannot call into a destroyed card.
    if (auto* relay = _animEventTriggerDetector.get())
        relay->AnimEventOccured.Remove(this, &ItemOfferMicroGame::OnAnimEvent);
}

bool ItemOfferMicroGame::CheckMicroGameCanBeOpened(bool hasRewardedObjects,
                                                   MiniGameTypes miniType, bool, bool is2D,
                                                   bool is3D, int, bool restarted) {
    // A restarted level gets no offer, even with items left to win.
    if (restarted || !hasRewardedObjects) return false;
    // The card shows items either as sprites (a 2D card) or as objects (a 3D one).
    if (!((is2D && Is2DGame) || (is3D && !Is2DGame))) return false;
    auto* items = GameManager::Initialized() ? GameManager::RewardedObjectManager() : nullptr;
    if (!items) return false;
    const int count = items->GetItemCount(miniType);
    // One locked item is enough. With statuses Selected, Lock the loop returns true at i = 1; with
    // a count of 0 it never runs and the offer stays closed.
    for (int i = 0; i < count; ++i)
        if (items->GetItemData(miniType, i) == Managers::ItemStatus::Lock) return true;
    return false;
}

void ItemOfferMicroGame::HandleMicroGameClosing(bool rewardedWatched) {
    // A second request while the closing animation plays is dropped, so the trigger is set once
    // and the first outcome stands.
    if (_closing) return;
    auto* anim = _animator.get();
    // A missing or disabled animator would never send the finish event, and the card would stay
    // open for good.
    if (!anim || !anim->isActiveAndEnabled()) {
        DeActivateMicroGame(rewardedWatched);
        return;
    }
    _closing = true;
    anim->SetTrigger(rewardedWatched ? "Open" : "Close");
}

void ItemOfferMicroGame::OnAnimEvent(const std::string& eventKey) {
    // Other event names are ignored, so the animation may carry events meant for something else.
    if (eventKey == kFinishWatched)
        DeActivateMicroGame(true);
    else if (eventKey == kFinishUnwatched)
        DeActivateMicroGame(false);
}

void ItemOfferMicroGame::SetButtonsActive() {
    SetButtonsInteractable(true);
}

void ItemOfferMicroGame::SetButtonsDeactive() {
    SetButtonsInteractable(false);
}

void ItemOfferMicroGame::SetButtonsInteractable(bool value) {
    if (auto* b = _rewardedButton.get()) b->set_interactable(value);
    if (auto* b = _noThanksButton.get()) b->set_interactable(value);
}

}  // namespace GameMechBehaviours::MicroGames
