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
#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace sdk {

class StandInAd : public engine::Script {
    ENGINE_COMPONENT(StandInAd)
public:
    // `countdownSeconds` 0: no countdown (the close ends the ad at once either way).
    // `onClose(countedDown)` runs once, when the player closes the ad.
    void Open(const std::string& format, const std::string& adUnitId, float countdownSeconds,
              std::function<void(bool countedDown)> onClose);
    bool isOpen() const { return open_; }
    bool countedDown() const;
    void Close();

    void Reflect(engine::Fields& f) override;
    void Update() override;
    void OnDestroy() override;

    engine::Ref<engine::Text> _formatText;
    engine::Ref<engine::Text> _adUnitText;
    engine::Ref<engine::Text> _countdownText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Text> _closeLabel;

private:
    void ShowCountdown();

    bool open_ = false;
    float countdown_ = 0;
    float openedAt_ = 0;
    float foundTimeScale_ = 1;
    std::function<void(bool)> onClose_;
};

}  // namespace sdk
