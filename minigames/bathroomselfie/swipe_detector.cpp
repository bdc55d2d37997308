/*
 * Turns drag events into a verdict on the current arrow and plays the result. OnDrag filters the
 * movement, then runs the OnCorrect or OnIncorrect list, where Start has put this class's own
 * handlers. _iterated is the latch for one touch: a verdict sets it, and pressing or releasing
 * clears it. A correct swipe also moves the tutorial, the expected direction and the arrow's hit
 * flag forward, while an incorrect one leaves all three alone.
 */
#include "minigames/bathroomselfie/swipe_detector.h"

#include <cmath>

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "minigames/bathroomselfie/bathroom_girl_behaviour.h"
#include "minigames/bathroomselfie/bathroom_selfie_input_manager.h"
#include "minigames/bathroomselfie/bathroom_selfie_minigame_manager.h"
#include "minigames/bathroomselfie/direction_arrow.h"
#include "minigames/bathroomselfie/selfie_gameplay_manager.h"
#include "minigames/bathroomselfie/swipe_generation_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(SwipeDetector);

namespace {
constexpr float kGreenSeconds = 0.3f;
constexpr float kPassedSeconds = 0.8f;
}  // namespace

void SwipeDetector::Reflect(engine::Fields& f) {
    f.Field("BathroomGirl", _bathroomGirl);
    f.Field("_gameplayManager", _gameplayManager);
    f.Field("_inputManager", _inputManager);
    f.Field("_swipeGenerationBehaviour", _swipeGenerationBehaviour);
    f.Field("_pointArea", _pointArea);
}

// Limits are strict and horizontal wins: (25, 60) gives Right, while (20, 0) gives Empty.
SwipeDirections SwipeDetector::Classify(engine::Vector2 d) {
    if (d.x > kDecisionPixels) return SwipeDirections::Right;
    if (d.x < -kDecisionPixels) return SwipeDirections::Left;
    if (d.y > kDecisionPixels) return SwipeDirections::Up;
    if (d.y < -kDecisionPixels) return SwipeDirections::Down;
    return SwipeDirections::Empty;
}

void SwipeDetector::Start() {
    OnCorrect.push_back([this] { CorrectSwipe(); });
    OnIncorrect.push_back([this] { IncorrectSwipe(); });
    if (auto* input = _inputManager.get()) {
        input->OnSelected.Add(this, &SwipeDetector::OnPointerDown);
        input->OnReleased.Add(this, &SwipeDetector::OnPointerUp);
        input->OnDrag.Add(this, &SwipeDetector::OnDrag);
    }
}

// Listeners are dropped by owner, so the input manager holds no calls into a destroyed detector.
void SwipeDetector::OnDestroy() {
    if (auto* input = _inputManager.get()) {
        input->OnSelected.RemoveOwner(this);
        input->OnReleased.RemoveOwner(this);
        input->OnDrag.RemoveOwner(this);
    }
}

void SwipeDetector::Run(const std::vector<std::function<void()>>& calls) {
    // A copy: a call may add to the list.
    auto copy = calls;
    for (auto& call : copy) call();
}

void SwipeDetector::OnPointerDown() {
    _iterated = false;
}
void SwipeDetector::OnPointerUp() {
    _iterated = false;
}

void SwipeDetector::OnDrag(const engine::PointerEventData& data) {
    if (_iterated) return;
    const engine::Vector2 d = data.delta;
    if (std::sqrt(d.x * d.x + d.y * d.y) <= kMinSwipePixels) return;
    SelfieGameplayManager* strip = _gameplayManager.get();
    // Outside the zone length alone decides: any drag over 7 pixels counts as wrong, whatever its
    // direction.
    if (!strip || !strip->InZone()) {
        Run(OnIncorrect);
        _iterated = true;
        return;
    }
    const DirectionArrow* current = strip->CurrentArrow();
    // An arrow already hit uses up the touch without a penalty.
    if (current && current->IsHit()) {
        _iterated = true;
        return;
    }
    const SwipeDirections decided = Classify(d);
    // The latch stays open here, so a later event of the same touch can still decide. A delta of
    // (10, 10) is about 14 pixels long, enough to pass the length test but not to pick a
    // direction.
    if (decided == SwipeDirections::Empty) return;
    const auto* expected = _swipeGenerationBehaviour.get();
    if (expected && decided == expected->GetDirection())
        Run(OnCorrect);
    else
        Run(OnIncorrect);
}

void SwipeDetector::CorrectSwipe() {
    Managers::VibrationManager::ContinuousHaptic(0.16f, 0.46f, 0.16f, this, true);
    SwipeGenerationBehaviour* expected = _swipeGenerationBehaviour.get();
    SelfieGameplayManager* strip = _gameplayManager.get();
    // The pose uses the expected direction, so it comes before Iterate(true) moves on to the next
    // one.
    if (auto* girl = _bathroomGirl.get(); girl && expected)
        girl->Pose(static_cast<int>(expected->GetDirection()));
    if (auto* manager = BathroomSelfieMinigameManager::Instance()) manager->FinishTutorial();
    if (strip) {
        // After the first tutorial stop Total is 1 and input goes off until the strip's Update
        // turns it on at the second stop. From then on Total is 2 and input stays on.
        strip->ActiveGameplay(strip->Tutorial.Total > 1);
        strip->Tutorial.IsTutoring = false;
        strip->Tutorial.Passed = true;
    }
    if (expected) expected->Iterate(true);
    _iterated = true;
    // The hit flag stops the strip from calling Iterate(false) when this arrow leaves the zone,
    // which would advance the direction a second time.
    if (strip)
        if (DirectionArrow* current = strip->CurrentArrow()) current->SetIsHit(true);
    if (engine::Image* area = _pointArea.get()) area->set_color(engine::Color::Green());
    engine::Ref<engine::Image> area(_pointArea);
    engine::Tween::DelayedCall(gameObject(), kGreenSeconds, [area] {
        if (auto* a = area.get()) a->set_color(engine::Color::White());
    });
    // Passed holds off the next tutorial stop for 0.8 s. At the default 180 units per second the
    // strip moves 144 units meanwhile, so a swipe at 150 ends at 114 of the next period, short of
    // its stop.
    engine::Ref<SelfieGameplayManager> stripRef(strip);
    engine::Tween::DelayedCall(gameObject(), kPassedSeconds, [stripRef] {
        if (auto* s = stripRef.get()) s->Tutorial.Passed = false;
    });
}

void SwipeDetector::IncorrectSwipe() {
    Managers::VibrationManager::Vibrate(HapticKind::Failure);
    // Only the touch is used up; the arrow stays unhit, so a new touch may try again.
    _iterated = true;
    engine::Image* area = _pointArea.get();
    if (!area) return;
    area->set_color(engine::Color::Red());
    // A second mistake during a shake starts no new one; the running shake turns the area white
    // when it completes.
    if (_isTweeningIncorrect) return;
    _isTweeningIncorrect = true;
    engine::Ref<engine::Image> areaRef(area);
    engine::Ref<SwipeDetector> self(this);
    engine::Tween::MoveLocalX(area->gameObject(), kShakeX, kShakeSeconds)
        .SetEase(engine::Ease::Shake)
        .SetOnComplete([areaRef, self] {
            if (auto* a = areaRef.get()) a->set_color(engine::Color::White());
            if (auto* s = self.get()) s->_isTweeningIncorrect = false;
        });
}

}  // namespace GameMechBehaviours::MiniGames
