/*
 * Raises the started event on the first frame and answers later subscribers directly.
 */
#include "services/boot/behaviour_start_tracker.h"

ENGINE_REGISTER_COMPONENT(BehaviourStartTracker);

void BehaviourStartTracker::Start() {
    // Set before the raise, so a handler added by another handler during it runs at once.
    _isStarted = true;
    _started.Raise();
}

engine::EventToken BehaviourStartTracker::AddStarted(std::function<void()> handler,
                                                     const void* owner) {
    if (_isStarted) {
        if (handler) handler();
        return {};
    }
    return _started.Add(std::move(handler), owner);
}
