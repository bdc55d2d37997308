/*
 * Controls a tween through its unique id and looks the descriptor up again for every operation, so
 * no descriptor pointer is held between calls.
 */
#include "core/util/tween_wrapper.h"

#include "engine/tween/tween.h"

namespace Utilities {

// _hadObject records that an owner was given, which _object alone cannot tell once that owner is
// destroyed.
TweenWrapper::TweenWrapper(engine::TweenDescr& descriptor, engine::GameObject* object)
    : _object(object), _hadObject(object != nullptr), _uniqueId(descriptor.uniqueId()) {}

engine::TweenDescr* TweenWrapper::Running() const {
    return _uniqueId ? engine::Tween::Descr(*_uniqueId) : nullptr;
}

void TweenWrapper::Cancel(bool callOnComplete) {
    if (!_uniqueId) return;
    const uint64_t id = *_uniqueId;
    // Cleared before the cancel, so a completion callback that calls Cancel on this handle again
    // returns at once.
    _uniqueId.reset();
    if (_hadObject) {
        // A destroyed owner took its tweens with it; a stand-alone one is still cancelled.
        engine::Tween::Cancel(_object.get(), id, callOnComplete);
    } else {
        engine::Tween::Cancel(id, callOnComplete);
    }
}

void TweenWrapper::Pause() {
    if (auto* d = Running()) d->Pause();
}

void TweenWrapper::Resume() {
    if (auto* d = Running()) d->Resume();
}

void TweenWrapper::SetTimer(float time) {
    if (auto* d = Running()) d->SetTime(time);
}

}  // namespace Utilities
