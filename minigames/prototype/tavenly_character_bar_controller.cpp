/*
 * Switches the bar to a mode: hides the icon shown so far, shows the first one listed for the new
 * mode and sets the fill from that mode's saved stat. CurrentActiveIcon carries the icon from one
 * call to the next, so the next call knows what to hide.
 */
#include "minigames/prototype/tavenly_character_bar_controller.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/image.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

ENGINE_REGISTER_COMPONENT(TavenlyCharacterBarController);

void BarIcon::Reflect(engine::Fields& f) {
    f.Field("Icon", Icon);
    f.Field("Mode", Mode);
}

void TavenlyCharacterBarController::Reflect(engine::Fields& f) {
    f.Field("BarIcons", BarIcons);
    f.Field("FillingBarImage", FillingBarImage);
    f.Field("CurrentActiveIcon", CurrentActiveIcon);
}

void TavenlyCharacterBarController::SetIconForBar(PlayerMode playerMode) {
    if (auto* shown = CurrentActiveIcon.get()) shown->SetActive(false);
    const BarIcon* match = nullptr;
    for (const auto& icon : BarIcons)
        if (icon.Mode == playerMode) {
            match = &icon;
            break;
        }
    // A mode with no entry leaves the bar without an icon and its fill untouched.
    if (!match) return;
    engine::Image* image = match->Icon.get();
    // An entry without an image clears the reference: no icon shows, but the fill is still set
    // below.
    CurrentActiveIcon = engine::Ref<engine::GameObject>(image ? image->gameObject() : nullptr);
    if (auto* shown = CurrentActiveIcon.get()) shown->SetActive(true);
    const char* key = nullptr;
    switch (playerMode) {
        case PlayerMode::Enjoying:
            key = TavenlyDataKeys::__HAPPY_STAT__;
            break;
        case PlayerMode::Cleaning:
            key = TavenlyDataKeys::__HYGIENE_STAT__;
            break;
        case PlayerMode::Eating:
            key = TavenlyDataKeys::__HUNGER_STAT__;
            break;
        default:
            break;
    }
    // A mode with no stat leaves the key null and keeps the old fill.
    if (auto* fill = FillingBarImage.get(); fill && key)
        fill->set_fillAmount(engine::PlayerPrefs::GetFloat(key));
}

}  // namespace GameMechBehaviours::MiniGames::Tavenly
