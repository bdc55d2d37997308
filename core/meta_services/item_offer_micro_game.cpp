/*
 * Offers one locked item of a minigame in exchange for a rewarded ad. Activation picks the item,
 * connects the buttons and animation events, and fills the card. A rewarded ad selects the item
 * and starts the closing animation, whose event then deactivates the microgame. _closing keeps
 * late ad results and second closings out, and _subscribed keeps the listeners connected at most
 * once.
 */
#include "core/meta_services/item_offer_micro_game.h"

#include <vector>

#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/levels/mini_game_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/util/anim_event_trigger_detector.h"
#include "core/util/random.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(ItemOfferMicroGame);

void ItemOfferMicroGame::Reflect(engine::Fields& f) {
    MicroGameManager::Reflect(f);
    f.Field("_animator", _animator);
    f.Field("_animEventTrigger", _animEventTrigger);
    f.Field("_rewardedButton", _rewardedButton);
    f.Field("_noThanksButton", _noThanksButton);
    f.Field("_changeableShowRewardedObjectImage", _changeableShowRewardedObjectImage);
    f.Field("_changeableShowRewardedObjectName", _changeableShowRewardedObjectName);
    f.Field("_itemToChange", _itemToChange);
}

// Refused after a restart, without rewarded objects, for the wrong kind of card, or when no item
// is locked. The scan stops at the first locked item, since one is enough for an offer.
bool ItemOfferMicroGame::CheckMicroGameCanBeOpened(bool hasRewardedObjects, MiniGameTypes miniType,
                                                   bool, bool is2D, bool is3D, int,
                                                   bool restarted) {
    if (restarted || !hasRewardedObjects) return false;
    // The card shows items either as sprites (a 2D card) or as objects (a 3D one).
    if (!((is2D && Is2DGame) || (is3D && !Is2DGame))) return false;
    auto* items = Items();
    if (!items) return false;
    const int count = items->GetItemCount(miniType);
    for (int i = 0; i < count; ++i)
        if (items->GetItemData(miniType, i) == Managers::ItemStatus::Lock) return true;
    return false;
}

void ItemOfferMicroGame::OnJustBeforeMicroGameActivated() {
    _closing = false;
    std::vector<int> locked;
    if (auto* items = Items()) {
        const int count = items->GetItemCount(_miniGameType);
        for (int i = 0; i < count; ++i)
            if (items->GetItemData(_miniGameType, i) == Managers::ItemStatus::Lock)
                locked.push_back(i);
    }
    // The upper bound is exclusive. With items 2 and 5 locked the range is 0 to 2, so the draw
    // gives 0 or 1 and the offer is item 2 or 5. With nothing locked, _itemToChange keeps the
    // value it had.
    if (!locked.empty())
        _itemToChange = locked[Utilities::Random::Range(0, static_cast<int>(locked.size()))];

    // The listeners are added once per activation; a second set would handle every press and
    // animation event twice.
    if (!_subscribed) {
        _subscribed = true;
        if (auto* relay = _animEventTrigger.get())
            relay->AnimEventOccured.Add(this, &ItemOfferMicroGame::OnAnimEvent);
        if (auto* b = _rewardedButton.get())
            b->onClick.AddListener([this] { OnRewardedPressed(); }, this);
        if (auto* b = _noThanksButton.get())
            b->onClick.AddListener([this] { OnNoThanksClicked(); }, this);
    }

    auto* miniGame = Managers::MiniGameSystemManager::CurrentMiniGameManager();
    engine::Sprite* sprite = nullptr;
    // Item numbers run one ahead of the sprite list: item 3 shows sprites[2], and item 0 has no
    // sprite. The check for at least 1 also keeps the subtraction from going negative before the
    // cast to size_t.
    if (miniGame && _itemToChange >= 1) {
        const auto& sprites = miniGame->RewardedObjectSprites();
        if (static_cast<size_t>(_itemToChange - 1) < sprites.size())
            sprite = sprites[_itemToChange - 1].get();
    }
    // A missing sprite is only logged; the card still opens, with no picture and an empty name.
    if (!sprite)
        engine::Log::Warning("{}: no sprite for item {} of {}", ToString(_microGameType),
                             _itemToChange, ToString(_miniGameType));
    if (auto* image = _changeableShowRewardedObjectImage.get()) image->set_sprite(sprite);
    if (auto* name = _changeableShowRewardedObjectName.get())
        name->set_text(sprite ? sprite->name() : std::string());

    if (auto* canvas = _canvas.get()) canvas->set_planeDistance(0.35f);
}

void ItemOfferMicroGame::OnJustAfterMicroGameActivated() {
    // Off and on again, so the camera takes up the card's place and lighting at once.
    if (auto* cam = _camera.get()) {
        cam->gameObject()->SetActive(false);
        cam->gameObject()->SetActive(true);
    }
    if (auto* anim = _animator.get()) anim->SetTrigger("Start");
}

void ItemOfferMicroGame::OnJustBeforeMicroGameDeActivated() {
    Unsubscribe();
}

// Runs from the animation event and again from the deactivation hook; the flag makes the second
// call do nothing.
void ItemOfferMicroGame::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (auto* relay = _animEventTrigger.get())
        relay->AnimEventOccured.Remove(this, &ItemOfferMicroGame::OnAnimEvent);
    if (auto* b = _rewardedButton.get()) b->onClick.RemoveOwner(this);
    if (auto* b = _noThanksButton.get()) b->onClick.RemoveOwner(this);
}

// The buttons come back for any result, so a failed or skipped ad leaves the player free to choose
// again. Only a reward for this card's own placement disables them again and closes the card.
void ItemOfferMicroGame::OnRewardedAdWatched(const std::string&, const std::string& from,
                                             AdResult result) {
    if (_closing) return;
    SetButtonsActive();
    if (result != AdResult::REWARD || from != RewardedPlacement()) return;
    SetButtonsDeactive();
    SwitchToOfferedItem();
    HandleMicroGameClosing(true);
}

// The old selection is released first. The other way round, GetSelectedItem could return the new
// item and undo its selection. With item 1 selected and item 4 offered, 1 becomes Unlock and then
// 4 becomes Selected.
void ItemOfferMicroGame::SwitchToOfferedItem() {
    auto* items = Items();
    if (!items) return;
    items->SetItemData(_miniGameType, items->GetSelectedItem(_miniGameType),
                       Managers::ItemStatus::Unlock);
    items->SetItemData(_miniGameType, _itemToChange, Managers::ItemStatus::Selected);
}

void ItemOfferMicroGame::HandleMicroGameClosing(bool rewardedWatched) {
    if (_closing) return;
    _closing = true;
    auto* anim = _animator.get();
    // Without a running animator no finishing event would arrive and the card would stay open, so
    // it is deactivated directly.
    if (!anim || !anim->isActiveAndEnabled()) {
        DeActivateMicroGame(rewardedWatched);
        return;
    }
    anim->SetTrigger(rewardedWatched ? "Open" : "Close");
}

// Finishes the closing that HandleMicroGameClosing began. Unsubscribing comes first, so a repeated
// event can't deactivate the microgame twice; other event keys are ignored.
void ItemOfferMicroGame::OnAnimEvent(const std::string& eventKey) {
    if (!gameObject()->activeInHierarchy()) return;
    if (eventKey == kFinishWatched) {
        Unsubscribe();
        DeActivateMicroGame(true);
    } else if (eventKey == kFinishUnwatched) {
        Unsubscribe();
        DeActivateMicroGame(false);
    }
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
