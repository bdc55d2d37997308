/*
 * Schedules a delayed TutorialManager::ShowHand for one phase at a time. Each request first
 * cancels the pending one and keeps its own tween in _tweenWrapper for the next cancel.
 * ShowTutorial looks the phase up when the delay ends, ShowWithCustomCamera when it is called.
 */
#include "core/game/easy_tutorial_handler.h"

#include "core/util/l_tween_extension.h"
#include "engine/content/reflect.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::Tutorial {

ENGINE_REGISTER_COMPONENT(EasyTutorialHandler);

using Managers::TutorialManager;

EasyTutorialHandler::HandMovementData
EasyTutorialHandler::HandMovementDataWithTransforms::ToHandMovementData() const {
    // A missing object counts as the origin; the error is logged, but the data is still returned
    // and used.
    const engine::Vector3 from = FromObject ? FromObject->position() : engine::Vector3{0, 0, 0};
    const engine::Vector3 to = ToObject ? ToObject->position() : engine::Vector3{0, 0, 0};
    if (!FromObject || !ToObject)
        engine::Log::Error("EasyTutorialHandler: a phase is missing its FromObject or ToObject");
    return HandMovementData(RenderingCamera.get(), HandActionType, from, to, LoopType, Time);
}

void EasyTutorialHandler::HandMovementDataWithTransforms::Reflect(engine::Fields& f) {
    f.Field("RenderingCamera", RenderingCamera);
    f.Field("HandActionType", HandActionType);
    f.Field("FromObject", FromObject);
    f.Field("ToObject", ToObject);
    f.Field("LoopType", LoopType);
    f.Field("Time", Time);
}

const EasyTutorialHandler::HandMovementDataWithTransforms* EasyTutorialHandler::Phase(
    int index) const {
    if (index < 0 || index >= static_cast<int>(_tutorialPhases.size())) {
        engine::Log::Error(
            "ArgumentOutOfRangeException: EasyTutorialHandler: phase {} of {} on \"{}\"", index,
            _tutorialPhases.size(), gameObject()->name());
        return nullptr;
    }
    // Points into the vector, so it must be used before the list changes.
    return &_tutorialPhases[static_cast<size_t>(index)];
}

void EasyTutorialHandler::CancelPending() {
    if (_tweenWrapper) _tweenWrapper->Cancel(false);
}

void EasyTutorialHandler::ShowTutorial(int index, float delay) {
    CancelPending();
    // The callback holds a Ref and returns if the handler is gone when the delay ends.
    engine::Ref<EasyTutorialHandler> self(this);
    auto& call = engine::Tween::DelayedCall(gameObject(), delay, [self, index] {
        if (!self) return;
        // Read when the hand appears, so moving objects are followed.
        if (const auto* phase = self->Phase(index))
            TutorialManager::ShowHand(phase->ToHandMovementData());
    });
    _tweenWrapper = Utilities::LTweenExtension::GetWrapped(call, gameObject());
}

void EasyTutorialHandler::ShowWithCustomCamera(int index, engine::Camera* camera, float delay) {
    // Cancelling comes before the lookup, so even a bad index drops the pending request.
    CancelPending();
    const auto* phase = Phase(index);
    if (!phase) return;
    // The lambda keeps this copy, so later moves of the objects do not change the hand's path.
    HandMovementData data = phase->ToHandMovementData();
    data.RenderingCam = camera;
    auto& call = engine::Tween::DelayedCall(gameObject(), delay,
                                            [data] { TutorialManager::ShowHand(data); });
    _tweenWrapper = Utilities::LTweenExtension::GetWrapped(call, gameObject());
}

void EasyTutorialHandler::Finish() {
    // Cancel first, or the pending call could show the hand again after it was hidden.
    CancelPending();
    TutorialManager::HideHand();
}

void EasyTutorialHandler::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    f.Field("_tutorialPhases", _tutorialPhases);
}

}  // namespace GameMechBehaviours::Tutorial
