/*
 * Runs one level from setup to the parents' reaction. Init instantiates a level template, moves
 * its photos, prints and baby under their anchors, and starts a coroutine that plays the opening
 * and then opens painting. A periodic check shows the buttons once enough cover is gone; a press
 * goes through Select to OnSelection, which slides the clipboard out, calls Decide and raises
 * OnFinish. Scene objects such as the camera, clipboard and brush are checked before use, so a
 * missing one skips its step while the waits still run.
 */
#include "minigames/notthefather/not_the_father_controller.h"

#include "core/feedback/vibration_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/paint/channel_counter.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "minigames/notthefather/baby.h"
#include "minigames/notthefather/dad.h"
#include "minigames/notthefather/mom.h"
#include "minigames/notthefather/not_the_father_level.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(NotTheFatherController);

namespace {
// Built on the first call, so it does not depend on the order in which statics of different files
// are initialised.
engine::Ref<NotTheFatherController>& InstanceRef() {
    static engine::Ref<NotTheFatherController> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { InstanceRef() = {}; });

// Under `anchor` at its origin, keeping its own scale.
void PutUnder(engine::Transform* item, engine::Transform* anchor) {
    if (!item || !anchor) return;
    item->SetParent(anchor, false);
    // Set after the parent, because local values are relative to the parent the item has at that
    // moment.
    item->set_localPosition({0.f, 0.f, 0.f});
    item->set_localRotation(engine::Quat::identity);
}
}  // namespace

NotTheFatherController* NotTheFatherController::Instance() {
    return InstanceRef().get();
}

void NotTheFatherController::RegisterOperations(engine::Operations<NotTheFatherController>& ops) {
    ops.Add("Button_Father_OnClick", &NotTheFatherController::Button_Father_OnClick);
    ops.Add("Button_NotFather_OnClick", &NotTheFatherController::Button_NotFather_OnClick);
}

// These names are the keys of the component's fields in the template, so renaming one means
// changing the content too. The current level and the paint and choice flags are run-time state
// and are not listed.
void NotTheFatherController::Reflect(engine::Fields& f) {
    f.Field("_miniGameCamera", _miniGameCamera);
    f.Field("_miniGameCanvas", _miniGameCanvas);
    f.Field("_paintCounter", _paintCounter);
    f.Field("_paintBrush", _paintBrush);
    f.Field("_buttonsParent", _buttonsParent);
    f.Field("_guideObject", _guideObject);
    f.Field("_clipboardParent", _clipboardParent);
    f.Field("_clipboardDadPhoto", _clipboardDadPhoto);
    f.Field("_clipboardDadDNA", _clipboardDadDNA);
    f.Field("_clipboardBabyPhoto", _clipboardBabyPhoto);
    f.Field("_clipboardBabyDNA", _clipboardBabyDNA);
    f.Field("_levels", _levels);
    f.Field("_cameraInPos", _cameraInPos);
    f.Field("_clipboardInPos", _clipboardInPos);
    f.Field("_clipboardOutPos", _clipboardOutPos);
}

Baby* NotTheFatherController::LevelBaby() const {
    auto* level = _currentLevel.get();
    return level ? level->Baby() : nullptr;
}
Dad* NotTheFatherController::LevelDad() const {
    auto* level = _currentLevel.get();
    return level ? level->Dad() : nullptr;
}
Mom* NotTheFatherController::LevelMom() const {
    auto* level = _currentLevel.get();
    return level ? level->Mom() : nullptr;
}

void NotTheFatherController::Init(int levelIndex) {
    // Set before the checks below, so Instance() returns this controller even when no level could
    // be created.
    InstanceRef() = engine::Ref<NotTheFatherController>(this);
    if (_levels.empty()) {
        engine::Log::Error("NotTheFatherController: no levels to play level {}", levelIndex);
        return;
    }
    const int count = static_cast<int>(_levels.size());
    // Wraps in both directions. In C++ the remainder of a negative number is not positive, hence
    // the second step: with 3 levels, 4 gives 1, and -1 gives (-1 + 3) % 3 = 2.
    const int index = ((levelIndex % count) + count) % count;
    const engine::TemplateRef& chosen = _levels[static_cast<size_t>(index)];
    auto* level = engine::Instantiate<NotTheFatherLevel>(chosen, transform());
    if (!level) {
        engine::Log::Error("NotTheFatherController: level {} has no NotTheFatherLevel",
                           chosen.path);
        return;
    }
    _currentLevel = engine::Ref<NotTheFatherLevel>(level);
    level->gameObject()->SetActive(true);
    InitLevel();
    StartCoroutine(StartLevelLate());
}

// Needs _currentLevel to be set, as it is used here without a check; Init stores it just before
// the call. Dad and baby are tested separately, so a level without one of them still gets the
// other's photo and the prints placed.
void NotTheFatherController::InitLevel() {
    auto* level = _currentLevel.get();
    Dad* dad = level->Dad();
    Baby* baby = level->Baby();
    if (dad && baby) PutUnder(baby->BabyModelParent(), dad->BabyInHandParent());
    if (dad) PutUnder(dad->DadPhotoParent(), _clipboardDadPhoto.get());
    if (baby) PutUnder(baby->BabyPhotoParent(), _clipboardBabyPhoto.get());
    PutUnder(level->DadDna(), _clipboardDadDNA.get());
    PutUnder(level->BabyDna(), _clipboardBabyDNA.get());
}

// Counted from Init, the idles and the camera start at 1 s, the clipboard at 1 + 1.1 = 2.1 s and
// painting at 2.1 + 0.6 = 2.7 s.
engine::Routine NotTheFatherController::StartLevelLate() {
    co_await engine::WaitForSeconds(kOpeningWait);

    if (Dad* dad = LevelDad()) dad->PlayAnim_Idle();
    if (Mom* mom = LevelMom()) mom->PlayAnim_Idle();
    auto* camera = _miniGameCamera.get();
    auto* in = _cameraInPos.get();
    if (camera && in) {
        engine::Tween::Move(camera->gameObject(), in->position(), kCameraTime)
            .SetEase(engine::Ease::OutCubic);
        engine::Tween::Rotate(camera->gameObject(), in->eulerAngles(), kCameraTime)
            .SetEase(engine::Ease::OutCubic);
    }
    co_await engine::WaitForSeconds(kCameraWait);

    if (auto* clipboard = _clipboardParent.get()) {
        clipboard->SetActive(true);
        if (auto* at = _clipboardInPos.get())
            engine::Tween::MoveLocal(clipboard, at->localPosition(), kClipboardTime)
                .SetEase(engine::Ease::InOutBack);
    }
    co_await engine::WaitForSeconds(kClipboardTime);

    // Must be set before the coroutine starts: its loop tests the flag first and would end without
    // a single check.
    _paintChecking = true;
    _paintCheck = StartCoroutine(ControlPaintRepeating());
    if (auto* brush = _paintBrush.get()) brush->SetActive(true);
}

engine::Routine NotTheFatherController::ControlPaintRepeating() {
    while (_paintChecking) {
        ControlPaint();
        // ControlPaint may just have cleared the flag. This ends the loop even if the first check
        // runs inside StartCoroutine, before _paintCheck holds the handle.
        if (!_paintChecking) break;
        co_await engine::WaitForSeconds(kPaintCheckPeriod);
    }
}

float NotTheFatherController::PaintRatio() const {
    auto* counter = _paintCounter.get();
    // Without a counter the cover counts as untouched: 1 is above both thresholds.
    return counter ? counter->ratio() : 1.f;
}

// The two thresholds are tested independently and strictly. At 0.8 only the guide goes; at 0.5 the
// buttons appear and the guide goes in the same call; at exactly 0.6 the check continues.
void NotTheFatherController::ControlPaint() {
    if (PaintRatio() < kButtonsRatio) {
        _paintChecking = false;
        _paintCheck.Stop();
        Buttons_Activate();
    }
    auto* guide = _guideObject.get();
    if (guide && guide->activeSelf() && PaintRatio() < kGuideRatio) guide->SetActive(false);
}

void NotTheFatherController::OnDisable() {
    _paintChecking = false;
    _paintCheck.Stop();
}

void NotTheFatherController::Buttons_Activate() {
    if (auto* buttons = _buttonsParent.get()) buttons->SetActive(true);
}

void NotTheFatherController::Button_DeActivate() {
    if (auto* buttons = _buttonsParent.get()) buttons->SetActive(false);
}

void NotTheFatherController::Button_Father_OnClick() {
    Select(true);
}

void NotTheFatherController::Button_NotFather_OnClick() {
    Select(false);
}

void NotTheFatherController::Select(bool choice) {
    // Both buttons can be pressed in one frame, before hiding them takes effect.
    if (_selected) return;
    // Not reset anywhere, so one controller accepts one choice in its lifetime.
    _selected = true;
    StartCoroutine(OnSelection(choice));
}

engine::Routine NotTheFatherController::OnSelection(bool choice) {
    Button_DeActivate();
    Managers::VibrationManager::Vibrate(HapticKind::Selection);
    if (auto* brush = _paintBrush.get()) brush->SetActive(false);
    if (auto* clipboard = _clipboardParent.get()) {
        // The callback keeps this reference rather than the raw pointer and tests it again, since
        // the clipboard may be gone when the slide ends.
        engine::Ref<engine::GameObject> ref(clipboard);
        if (auto* out = _clipboardOutPos.get())
            engine::Tween::MoveLocal(clipboard, out->localPosition(), kClipboardTime)
                .SetEase(engine::Ease::InOutBack)
                .SetOnComplete([ref] {
                    if (auto* go = ref.get()) go->SetActive(false);
                });
    }
    // As long as the slide, and waited even without one, so the reaction comes 0.6 s after the
    // press either way.
    co_await engine::WaitForSeconds(kClipboardTime);

    Decide(choice);
    // Raised right after the reaction; the 3 s travel as an argument and are left to the listener
    // to wait out.
    OnFinish.Raise(kFinishDelay);
}

// The choice sets the emotion and its correctness sets the kind. "Father" gives the dad grief and
// the mom joy, "not father" the reverse; a right answer uses the Righteous pair, a wrong one the
// Unjustified pair. Choosing "father" for a man who is not gives Unjustified_Grief and
// Unjustified_Joy.
void NotTheFatherController::Decide(bool choice) {
    auto* level = _currentLevel.get();
    if (!level) return;
    Dad* dad = level->Dad();
    Mom* mom = level->Mom();
    const bool trueFather = level->TrueFather();
    // Right or wrong, the dad reacts first.
    if (choice && trueFather) {
        if (dad) dad->PlayAnim_Righteous_Grief();
        if (mom) mom->PlayAnim_Righteous_Joy();
    } else if (choice) {
        if (dad) dad->PlayAnim_Unjustified_Grief();
        if (mom) mom->PlayAnim_Unjustified_Joy();
    } else if (trueFather) {
        if (dad) dad->PlayAnim_Unjustified_Joy();
        if (mom) mom->PlayAnim_Unjustified_Grief();
    } else {
        if (dad) dad->PlayAnim_Righteous_Joy();
        if (mom) mom->PlayAnim_Righteous_Grief();
    }
    Managers::VibrationManager::Vibrate(choice == trueFather ? HapticKind::Success
                                                             : HapticKind::Failure);
}

}  // namespace GameMechBehaviours::MiniGames
