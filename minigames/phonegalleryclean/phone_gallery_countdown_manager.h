#pragma once
// PhoneGalleryClean's countdown view: the bar and the seconds, refreshed only while the
// countdown is started; it can turn its label red and it stops by destroying the timer.
#include "minigames/common/countdown_view_base.h"
#include "minigames/phonegalleryclean/phone_gallery_timer_behaviour.h"

namespace GameMechBehaviours::MiniGames {

class PhoneGallery_CountdownManager : public CountdownViewBase {
    ENGINE_COMPONENT(PhoneGallery_CountdownManager)
public:
    void LateUpdate() override;

    void StartTimer();
    void Stop();
    void SetRedColor();

    bool timerStarts() const { return _timerStarts; }
    void set_timerStarts(bool value) { _timerStarts = value; }
    PhoneGallery_TimerBehaviour* timerBehaviour() const;
    engine::Text* timerText() const { return _timerText.get(); }

    static void RegisterOperations(engine::Operations<PhoneGallery_CountdownManager>& ops);

private:
    bool _timerStarts = false;
};

}  // namespace GameMechBehaviours::MiniGames
