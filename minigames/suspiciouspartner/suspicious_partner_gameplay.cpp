/*
 * Runs one round from level choice to verdict. InitGameplay wakes the level and then the lens; the
 * level counts the reveals and calls FinishGameplay, which stops the lens, starts the outro
 * animations and raises GameFinished for the mini game.
 */
#include "minigames/suspiciouspartner/suspicious_partner_gameplay.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "minigames/suspiciouspartner/mercek_detector.h"
#include "minigames/suspiciouspartner/suspicious_partner_level.h"
#include "minigames/suspiciouspartner/ui_objects_handler.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(SuspiciousPartner_Gameplay);

namespace {
// An animator that is not set is skipped, so the rest of the verdict still plays.
void Trigger(const engine::Ref<engine::Animator>& animator, const char* name) {
    if (auto* a = animator.get()) a->SetTrigger(name);
}
}  // namespace

void SuspiciousPartner_Gameplay::Reflect(engine::Fields& f) {
    f.Field("_animator", _animator);
    f.Field("_charAnimator", _charAnimator);
    f.Field("_ladyAnimator", _ladyAnimator);
    f.Field("_levels", _levels);
    f.Field("_mercek", _mercek);
    f.Field("_uiObjectsHandler", _uiObjectsHandler);
}

void SuspiciousPartner_Gameplay::InitGameplay(int levelIndex) {
    if (_levels.empty()) {
        engine::Log::Error("SuspiciousPartner_Gameplay: no levels to play level {}", levelIndex);
        return;
    }
    const int count = static_cast<int>(_levels.size());
    // Wraps an index of either sign into the list. With 3 levels, 7 gives 1; -1 % 3 is -1 in C++,
    // and adding 3 before the second modulo makes it 2.
    auto* level = _levels[static_cast<size_t>(((levelIndex % count) + count) % count)].get();
    if (!level) return;
    _currentLevel = engine::Ref<SuspiciousPartner_Level>(level);
    level->gameObject()->SetActive(true);
    level->InitLevel(this);
    if (auto* lens = _mercek.get()) lens->Init();
}

// Passes a reveal to the boxes only; counting and the end of the round belong to the level.
void SuspiciousPartner_Gameplay::OneMoreObjectSeen(int index, StateOfSuspicion status) {
    if (auto* boxes = _uiObjectsHandler.get()) boxes->OneMoreObjectSeen(index, status);
}

void SuspiciousPartner_Gameplay::MercekOut() {
    auto* lens = _mercek.get();
    if (!lens) return;
    engine::Transform* t = lens->transform();
    // The slide is in world space, to the right of wherever the lens stands now.
    engine::Tween::Move(lens->gameObject(), t->position() + engine::Vec3::right * kLensOutDistance,
                        kLensOutSeconds);
}

void SuspiciousPartner_Gameplay::FinishGameplay(StateOfSuspicion result) {
    // The device goes off before the slide, or the movement's Update would keep writing the lens's
    // position against the tween.
    if (auto* lens = _mercek.get()) lens->set_EnableDevice(false);
    MercekOut();
    if (result == StateOfSuspicion::Innocent) {
        Trigger(_animator, "OutroInnocent");
        Trigger(_charAnimator, "Innocent");
        Trigger(_ladyAnimator, "Innocent");
    } else {
        Trigger(_ladyAnimator, "Cheater");
        Trigger(_charAnimator, "Cheater");
        Trigger(_animator, "OutroCheater");
    }
    // Raised as soon as the outro triggers are set, not when the animations end; the listener has
    // to allow time for them.
    GameFinished.Raise();
}

}  // namespace GameMechBehaviours::MiniGames
