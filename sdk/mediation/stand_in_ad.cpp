/*
 * Runs the full-screen placeholder from opening to answer. Open notes the real time and the
 * current time scale, freezes the game and writes the texts; Update refreshes the countdown while
 * the screen is open; Close works out the result, gives the time scale back and hands the result
 * to Answer.
 */
#include "sdk/mediation/stand_in_ad.h"

#include <cmath>

#include "engine/core/world.h"

namespace sdk {

ENGINE_REGISTER_COMPONENT(StandInAd);

void StandInAd::Reflect(engine::Fields& f) {
    f.Field("_formatText", _formatText);
    f.Field("_adUnitText", _adUnitText);
    f.Field("_countdownText", _countdownText);
    f.Field("_closeButton", _closeButton);
    f.Field("_closeLabel", _closeLabel);
}

void StandInAd::Open(const std::string& format, const std::string& adUnitId, float countdownSeconds,
                     std::function<void(bool)> onClose) {
    // Must come before the time scale is read: an ad already up has set it to 0, and saving that
    // would leave the game frozen after the close.
    if (!BeginOpen(std::move(onClose))) return;
    countdown_ = countdownSeconds > 0 ? countdownSeconds : 0;
    openedAt_ = engine::Time::realtimeSinceStartup();
    foundTimeScale_ = engine::Time::timeScale();
    engine::Time::set_timeScale(0.f);
    if (_formatText) _formatText->set_text(format);
    if (_adUnitText) _adUnitText->set_text("Ad unit: " + adUnitId);
    Listen(_closeButton, this, &StandInAd::Close);
    ShowCountdown();
}

bool StandInAd::countedDown() const {
    // Without a countdown this is true at once.
    return engine::Time::realtimeSinceStartup() - openedAt_ >= countdown_;
}

void StandInAd::ShowCountdown() {
    if (countdown_ <= 0) {
        if (_countdownText) _countdownText->set_text("You may close it now");
        if (_closeLabel) _closeLabel->set_text("Close");
        return;
    }
    const float left = countdown_ - (engine::Time::realtimeSinceStartup() - openedAt_);
    if (left > 0) {
        if (_countdownText)
            _countdownText->set_text("Reward in " + std::to_string(int(std::ceil(left))) + " s");
        if (_closeLabel) _closeLabel->set_text("Close (no reward)");
    } else {
        if (_countdownText) _countdownText->set_text("Reward earned!");
        if (_closeLabel) _closeLabel->set_text("Close");
    }
}

void StandInAd::Update() {
    if (isOpen()) ShowCountdown();
}

void StandInAd::Close() {
    if (!isOpen()) return;
    const bool done = countedDown();
    // Only the zero we set is ours to undo.
    if (engine::Time::timeScale() == 0.f) engine::Time::set_timeScale(foundTimeScale_);
    Answer(done);
}

}  // namespace sdk
