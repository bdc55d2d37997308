/*
 * Guards a screen's single answer with one open flag, set by BeginOpen and cleared by Answer or
 * OnDestroy.
 */
#include "sdk/mediation/stand_in_screen.h"

#include <utility>

#include "engine/core/world.h"

namespace sdk {

bool StandInScreen::BeginOpen(std::function<void(bool)> onAnswer) {
    if (open_) return false;
    open_ = true;
    onAnswer_ = std::move(onAnswer);
    return true;
}

void StandInScreen::Answer(bool answer) {
    if (!open_) return;
    open_ = false;
    // OnDestroy empties the member, so the callback has to leave it first.
    auto onAnswer = std::move(onAnswer_);
    onAnswer_ = nullptr;
    engine::Destroy(gameObject());
    if (onAnswer) onAnswer(answer);
}

void StandInScreen::OnDestroy() {
    open_ = false;
    onAnswer_ = nullptr;
}

}  // namespace sdk
