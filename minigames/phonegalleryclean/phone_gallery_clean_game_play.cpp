/*
 * Runs one round from the choice of screen to the verdict. InitGameplay shows and prepares the
 * screen, listens for its last flagged photo to go, and schedules the countdown. The round then
 * ends through Win, or through TimeEnds and Lose, and both raise GameFinished for the owner to act
 * on. Animators and countdown are optional, and a missing one is passed over.
 */
#include "minigames/phonegalleryclean/phone_gallery_clean_game_play.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(PhoneGalleryClean_GamePlay);

void PhoneGalleryClean_GamePlay::RegisterOperations(
    engine::Operations<PhoneGalleryClean_GamePlay>& ops) {
    ops.Add("TimeEnds", &PhoneGalleryClean_GamePlay::TimeEnds);
    ops.Add("Win", &PhoneGalleryClean_GamePlay::Win);
    ops.Add("Lose", &PhoneGalleryClean_GamePlay::Lose);
}

void PhoneGalleryClean_GamePlay::Reflect(engine::Fields& f) {
    f.Field("_levels", _levels);
    f.Field("_timer", _timer);
    f.Field("_animator", _animator);
    f.Field("_manAnimator", _manAnimator);
}

bool PhoneGalleryClean_GamePlay::InitGameplay(int index) {
    const int count = static_cast<int>(_levels.size());
    if (count == 0) {
        engine::Log::Error("PhoneGalleryClean_GamePlay: no phone screen to play");
        return false;
    }
    // The second modulo keeps a negative index in range: with 3 screens, 7 gives 1, while -1 gives
    // -1, then 2 after adding 3.
    PhoneGallery_PhoneScreen* screen = _levels[((index % count) + count) % count].get();
    if (!screen) {
        engine::Log::Error("PhoneGalleryClean_GamePlay: phone screen {} is missing", index);
        return false;
    }
    _currentLevel = engine::Ref<PhoneGallery_PhoneScreen>(screen);
    screen->gameObject()->SetActive(true);
    screen->InitScreen();
    screen->SikintiliPhotosDeleted.Add(this, &PhoneGalleryClean_GamePlay::Win);
    // Stand-alone: a countdown gone by then (the minigame torn down) is skipped.
    engine::Tween::DelayedCall(kCountdownDelay, [view = _timer] {
        PhoneGallery_CountdownManager* v = view.get();
        if (!v) return;
        v->set_timerStarts(true);
        if (PhoneGallery_TimerBehaviour* t = v->timerBehaviour()) t->Set(true);
    });
    return true;
}

void PhoneGalleryClean_GamePlay::Win() {
    // The countdown is stopped before the win is announced, so that it can't run out later and
    // turn the win into a loss.
    if (PhoneGallery_CountdownManager* t = _timer.get()) t->Stop();
    if (engine::Animator* a = _animator.get()) a->SetTrigger("Outro");
    if (engine::Animator* a = _manAnimator.get()) a->SetTrigger("Win");
    GameFinished.Raise(true);
}

void PhoneGalleryClean_GamePlay::TimeEnds() {
    // The screen is told first, so deletions made after the verdict no longer count.
    if (PhoneGallery_PhoneScreen* s = _currentLevel.get()) s->_timeEnds = true;
    Lose();
}

void PhoneGalleryClean_GamePlay::Lose() {
    if (engine::Animator* a = _animator.get()) a->SetTrigger("Outro");
    if (engine::Animator* a = _manAnimator.get()) a->SetTrigger("Lose");
    GameFinished.Raise(false);
}

}  // namespace GameMechBehaviours::MiniGames
