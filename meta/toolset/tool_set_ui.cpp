/*
 * Draws the state of each tool on the bar and gives its button the one action that state allows.
 * SetLocked, SetUnlocked and SetSelected clear a button's listeners before anything is attached,
 * so repeated calls never stack actions. Taps on locked tools go straight to the handler, while a
 * tap on an unlocked one updates the bar first and then tells the handler. Initialize opens the
 * bar but attaches no actions; OnBeforeClose hides it and removes them. Unset references and
 * indices outside a list are skipped.
 */
#include "meta/toolset/tool_set_ui.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/toolset/tool_set_handler.h"

ENGINE_REGISTER_COMPONENT(ToolSetUi);

void ToolSetUi::Reflect(engine::Fields& f) {
    f.Field("_toolSetHandler", _toolSetHandler);
    f.Field("_mainFrame", _mainFrame);
    f.Field("_iconImages", _iconImages);
    f.Field("_locks", _locks);
    f.Field("_tags", _tags);
    f.Field("_selectedFrameRenderers", _selectedFrameRenderers);
    f.Field("_coinItemPriceAvailable", _coinItemPriceAvailable);
    f.Field("_coinItemPriceLocked", _coinItemPriceLocked);
    f.Field("_priceTagAvailable", _priceTagAvailable);
    f.Field("_priceTagLocked", _priceTagLocked);
    f.Field("_buttonAnimators", _buttonAnimators);
    f.Field("_rewardedAnimator", _rewardedAnimator);
    f.Field("_selectionButtons", _selectionButtons);
    f.Field("_regularColor", _regularColor);
    f.Field("_selectedColor", _selectedColor);
}

void ToolSetUi::Initialize(const std::vector<engine::Sprite*>& objectSprites,
                           const std::string& coinItemPrice) {
    if (auto* t = _coinItemPriceAvailable.get()) t->set_text(coinItemPrice);
    if (auto* t = _coinItemPriceLocked.get()) t->set_text(coinItemPrice);
    // Sprite i goes to image i; sprites beyond the last image are dropped, because At returns null
    // for them.
    for (size_t i = 0; i < objectSprites.size(); ++i)
        if (auto* image = At(_iconImages, static_cast<int>(i))) image->set_sprite(objectSprites[i]);
    if (auto* frame = _mainFrame.get()) frame->SetActive(true);
}

// The two tags are opposites, so one call switches both and they never show together.
void ToolSetUi::SetPriceTagAvailable(bool value) {
    if (auto* tag = _priceTagAvailable.get()) tag->SetActive(value);
    if (auto* tag = _priceTagLocked.get()) tag->SetActive(!value);
}

void ToolSetUi::ShowLockAndTag(int index, bool visible) {
    if (auto* lock = At(_locks, index)) lock->SetActive(visible);
    if (auto* tag = At(_tags, index)) tag->SetActive(visible);
}

void ToolSetUi::SetFrameColor(int index, const engine::Color& color) {
    if (auto* frame = At(_selectedFrameRenderers, index)) frame->set_color(color);
}

void ToolSetUi::StopRewardedAnimation(int index) {
    // The rewarded animator belongs to tool 2 alone; the other tools must leave it running.
    if (index != 2) return;
    if (auto* anim = _rewardedAnimator.get()) anim->set_enabled(false);
}

void ToolSetUi::SetSelected(int index) {
    // The previous tool is reset first. Going from 0 to 1, button 0 gets its select action and
    // regular color back, then 1 is highlighted. When both are the same tool, the lines below undo
    // the reset, so this order matters.
    SetUnlocked(_lastSelectedIndex);
    SetFrameColor(index, _selectedColor);
    _lastSelectedIndex = index;
    ShowLockAndTag(index, false);
    StopRewardedAnimation(index);
    // A selected tool has nothing left to do on a tap.
    if (auto* b = At(_selectionButtons, index)) b->onClick.RemoveAllListeners();
}

void ToolSetUi::SetUnlocked(int index) {
    ShowLockAndTag(index, false);
    SetFrameColor(index, _regularColor);
    StopRewardedAnimation(index);
    if (auto* b = At(_selectionButtons, index)) {
        // One action per state: a button that was locked loses its buy or watch action.
        b->onClick.RemoveAllListeners();
        // The index is captured by value, so each button keeps reporting its own tool.
        b->onClick.AddListener([this, index] { SelectButtonEvent(index); }, this);
    }
}

void ToolSetUi::SetLocked(int index) {
    ShowLockAndTag(index, true);
    SetFrameColor(index, _regularColor);
    auto* b = At(_selectionButtons, index);
    if (!b) return;
    b->onClick.RemoveAllListeners();
    // Only tools 1 and 2 have a way to be unlocked; any other locked button is left without an
    // action.
    if (index == 1)
        b->onClick.AddListener(
            [this] {
                if (auto* h = _toolSetHandler.get()) h->OnCoinButtonPressed();
            },
            this);
    else if (index == 2)
        b->onClick.AddListener(
            [this] {
                if (auto* h = _toolSetHandler.get()) h->OnRewardedButtonPressed();
            },
            this);
}

void ToolSetUi::SelectButtonEvent(int index) {
    SetSelected(index);
    if (auto* h = _toolSetHandler.get()) h->SelectObject(index);
}

// Changes the bar only: unlike SelectButtonEvent, it does not call the handler.
void ToolSetUi::UnlockButtonEvent(int index) {
    SetUnlocked(index);
    SetSelected(index);
}

void ToolSetUi::BuyAnim() {
    if (auto* anim = _buttonAnimators.get()) anim->SetTrigger("BuyPaid");
}

void ToolSetUi::RewardedAnim() {
    if (auto* anim = _buttonAnimators.get()) anim->SetTrigger("GetRewarded");
}

void ToolSetUi::ClearAllListeners() {
    for (auto& b : _selectionButtons)
        if (auto* button = b.get()) button->onClick.RemoveAllListeners();
}

void ToolSetUi::OnBeforeClose() {
    if (auto* frame = _mainFrame.get()) frame->SetActive(false);
    // Hiding the frame does not detach the buttons, so their actions are removed as well.
    ClearAllListeners();
}
