#pragma once
// PhoneGalleryClean's round: one authored phone screen (the level index wraps around the
// screens), a countdown started 1 s in, and the verdict: every compromising photo deleted in
// time wins and destroys the countdown; the countdown's end loses.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "minigames/phonegalleryclean/phone_gallery_countdown_manager.h"
#include "minigames/phonegalleryclean/phone_gallery_phone_screen.h"

namespace GameMechBehaviours::MiniGames {

class PhoneGalleryClean_GamePlay : public engine::Script {
    ENGINE_COMPONENT(PhoneGalleryClean_GamePlay)
public:
    static constexpr float kCountdownDelay = 1.f;

    // True for a win.
    engine::Event<bool> GameFinished;

    // False (logged) when there is no screen to play.
    bool InitGameplay(int index);
    void Win();
    void Lose();
    void TimeEnds();

    PhoneGallery_PhoneScreen* currentLevel() const { return _currentLevel.get(); }
    PhoneGallery_CountdownManager* timer() const { return _timer.get(); }

    static void RegisterOperations(engine::Operations<PhoneGalleryClean_GamePlay>& ops);
    void Reflect(engine::Fields& f) override;

private:
    std::vector<engine::Ref<PhoneGallery_PhoneScreen>> _levels;
    engine::Ref<PhoneGallery_CountdownManager> _timer;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Animator> _manAnimator;
    engine::Ref<PhoneGallery_PhoneScreen> _currentLevel;
};

}  // namespace GameMechBehaviours::MiniGames
