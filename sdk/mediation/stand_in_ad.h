#pragma once
// The placeholder a person sees while a full-screen ad of the mediation stand-in plays: its
// format, its ad unit and a close button, over everything else, taking every press.
//
// While it is up, game time stands still (time scale 0). At its close the time scale it found
// comes back, unless the game has set another one in between, which then stays. A countdown,
// when it has one, runs on real time; the close says whether it ran out.
#include <functional>
#include <string>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "sdk/mediation/stand_in_screen.h"

namespace sdk {

class StandInAd : public StandInScreen {
    ENGINE_COMPONENT(StandInAd)
public:
    // `countdownSeconds` 0: no countdown (the close ends the ad at once either way).
    // `onClose(countedDown)` runs once, when the player closes the ad.
    void Open(const std::string& format, const std::string& adUnitId, float countdownSeconds,
              std::function<void(bool countedDown)> onClose);
    bool countedDown() const;
    void Close();

    void Reflect(engine::Fields& f) override;
    void Update() override;

    engine::Ref<engine::Text> _formatText;
    engine::Ref<engine::Text> _adUnitText;
    engine::Ref<engine::Text> _countdownText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Text> _closeLabel;

private:
    void ShowCountdown();

    float countdown_ = 0;
    float openedAt_ = 0;
    float foundTimeScale_ = 1;
};

}  // namespace sdk
