#pragma once
// PhoneGalleryClean's countdown: made when it starts, idle until the game (or StartTimer) sets
// it running; the scene binds its end to the loss and its last seconds to the red label.
#include <memory>

#include "minigames/common/timer_behaviour_base.h"
#include "minigames/phonegalleryclean/phone_gallery_timer.h"

namespace GameMechBehaviours::MiniGames {

class PhoneGallery_TimerBehaviour : public TimerBehaviourBase {
    ENGINE_COMPONENT(PhoneGallery_TimerBehaviour)
public:
    void StartTimer() { _run = true; }

    static void RegisterOperations(engine::Operations<PhoneGallery_TimerBehaviour>& ops);

protected:
    bool RunsFromStart() const override { return false; }
    std::unique_ptr<CountdownTimer> MakeTimer(float duration) const override {
        return std::make_unique<PhoneGallery_Timer>(duration);
    }
};

}  // namespace GameMechBehaviours::MiniGames
