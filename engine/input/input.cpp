/*
 * Turns queued input events into one consistent set of touches and button states per frame. The
 * static Input calls forward to the current world's InputSystem, and the Inject calls only queue.
 * BeginFrame then clears last frame's changes, applies the queue in order, puts back what has to
 * wait, and builds the reported touches and the button 0 emulation from the tracked fingers. An
 * event waits when applying it now would hide a press, move or lift already made this frame, so a
 * fast sequence is spread over several frames.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

namespace {
// Null when no world is current; the callers then answer with defaults and drop injected events.
InputSystem* System() {
    World* w = World::Current();
    return w ? &w->GetSystem<InputSystem>() : nullptr;
}
// touches() returns a reference, so the empty list needs static lifetime.
const std::vector<Touch>& NoTouches() {
    static const std::vector<Touch> none;
    return none;
}
bool ValidButton(int b) { return b >= 0 && b < 3; }
bool IsLift(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

int Input::touchCount() { return static_cast<int>(touches().size()); }

// An index out of range gives a default Touch, whose finger 0 and phase Began look like a real
// press; compare the index with touchCount() first.
Touch Input::GetTouch(int index) {
    const auto& t = touches();
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}

// The reference is to a list that BeginFrame rebuilds, so copy it to keep touches across frames.
const std::vector<Touch>& Input::touches() {
    InputSystem* s = System();
    return s ? s->touches() : NoTouches();
}

bool Input::multiTouchEnabled() {
    InputSystem* s = System();
    return s ? s->multiTouchEnabled : true;
}
void Input::set_multiTouchEnabled(bool value) {
    if (InputSystem* s = System()) s->multiTouchEnabled = value;
}

Vector3 Input::mousePosition() {
    InputSystem* s = System();
    return s ? Vector3(s->mousePosition, 0.f) : Vector3(0, 0, 0);
}
bool Input::GetMouseButton(int button) {
    InputSystem* s = System();
    return s && s->ButtonHeld(button);
}
bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = System();
    return s && s->ButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = System();
    return s && s->ButtonUp(button);
}
bool Input::mousePresent() {
    InputSystem* s = System();
    return s && s->mousePresent;
}

void Input::InjectTouch(int fingerId, TouchPhase phase, const Vector2& position) {
    if (InputSystem* s = System())
        s->Queue({InputSystem::Injected::Kind::Touch, fingerId, phase, false, position});
}
void Input::InjectMouseMove(const Vector2& position) {
    if (InputSystem* s = System())
        s->Queue({InputSystem::Injected::Kind::MouseMove, 0, TouchPhase::Moved, false, position});
}
// The Began here is only filler: ApplyMouseButton reads the down flag, not the phase.
void Input::InjectMouseButton(int button, bool down, const Vector2& position) {
    if (InputSystem* s = System())
        s->Queue({InputSystem::Injected::Kind::MouseButton, button, TouchPhase::Began, down,
                  position});
}
void Input::InjectCancelAll() {
    if (InputSystem* s = System())
        s->Queue({InputSystem::Injected::Kind::CancelAll, 0, TouchPhase::Canceled, false, {}});
}

void InputSystem::OnPhase(Phase phase) {
    if (phase != Phase::EarlyUpdate) return;
    World* w = World::Current();
    BeginFrame(w ? static_cast<float>(w->time().unscaledDeltaTime) : 0.f);
}

// The pointer goes into fingers_, so adding or erasing a finger can invalidate it.
InputSystem::Finger* InputSystem::FindFinger(int id) {
    for (auto& f : fingers_)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

// ValidButton comes first because b indexes a three-element array. Button 0 also answers for the
// first finger.
bool InputSystem::ButtonHeld(int b) const {
    return ValidButton(b) && (mouseHeld_[b] || (b == 0 && touchHeld_));
}
bool InputSystem::ButtonDown(int b) const {
    return ValidButton(b) && (mouseDown_[b] || (b == 0 && touchDown_));
}
bool InputSystem::ButtonUp(int b) const {
    return ValidButton(b) && (mouseUp_[b] || (b == 0 && touchUp_));
}

// True means the event is used up, including one that is dropped; false makes BeginFrame queue it
// again for the next frame.
bool InputSystem::ApplyTouch(int id, TouchPhase phase, const Vector2& position) {
    if (id < 0) return true;  // not a finger: dropped
    Finger* f = FindFinger(id);
    // A lifted finger stays listed until the next BeginFrame, so that its lift is reported. A new
    // press with the same id waits until the old entry is gone.
    if (f && f->liftedThisFrame) return false;
    switch (phase) {
    case TouchPhase::Began:
        if (f) {
            if (f->pressedThisFrame || f->movedThisFrame) return false;
            // A second press without a lift: the lost touch ends first.
            f->touch.phase = TouchPhase::Canceled;
            f->liftedThisFrame = true;
            // The press itself is retried: next frame the canceled entry has been erased and the
            // press adds a new finger.
            return false;
        }
        {
            Finger nf;
            nf.touch.fingerId = id;
            nf.touch.position = nf.touch.rawPosition = position;
            nf.touch.phase = TouchPhase::Began;
            nf.pressedThisFrame = true;
            fingers_.push_back(nf);
        }
        return true;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (!f) return true;  // a move of a finger we never saw go down
        // The press is seen where it happened; moves after it start the next frame.
        if (f->pressedThisFrame) return false;
        // Deltas add up within a frame: from (10, 20) through (15, 20) to (18, 24) gives (5, 0) +
        // (3, 4) = (8, 4).
        f->touch.deltaPosition += position - f->touch.position;
        f->touch.position = position;
        f->touch.phase = TouchPhase::Moved;
        f->movedThisFrame = true;
        return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (!f) return true;
        // The last move is delivered as a move before the lift.
        if (f->pressedThisFrame || f->movedThisFrame) return false;
        f->touch.deltaPosition += position - f->touch.position;
        f->touch.position = position;
        f->touch.phase = phase;
        f->liftedThisFrame = true;
        return true;
    }
    return true;
}

bool InputSystem::ApplyMouseButton(const Injected& e) {
    if (!ValidButton(e.id)) return true;
    mousePresent = true;
    // A repeat of the current state only moves the pointer. This also absorbs the release that
    // arrives after a cancel has already let go of the button.
    if (mouseHeld_[e.id] == e.down) {
        mousePosition = e.position;
        return true;
    }
    // One change per button and frame, so a click within one frame shows its down and its up in
    // separate frames.
    if (mouseChanged_[e.id]) return false;
    if (e.id == 0) {
        // The left button is finger 0, unless a real finger 0 is down.
        Finger* f = FindFinger(0);
        if (e.down && !f) {
            if (!ApplyTouch(0, TouchPhase::Began, e.position)) return false;
            mouseFinger_ = true;
        } else if (!e.down && mouseFinger_) {
            // The finger is updated before the button flags. If its lift has to wait, nothing has
            // changed yet and the retry next frame finds the button still held.
            if (!ApplyTouch(0, TouchPhase::Ended, e.position)) return false;
        }
    }
    mouseChanged_[e.id] = true;
    mouseHeld_[e.id] = e.down;
    (e.down ? mouseDown_ : mouseUp_)[e.id] = true;
    mousePosition = e.position;
    return true;
}

void InputSystem::BeginFrame(float deltaTime) {
    for (int b = 0; b < 3; ++b) mouseDown_[b] = mouseUp_[b] = mouseChanged_[b] = false;
    // Last frame's lifted fingers are gone; the others rest until they move.
    if (Finger* f = FindFinger(0); mouseFinger_ && (!f || IsLift(f->touch.phase)))
        mouseFinger_ = false;
    // This must run before the phases are reset below, because a lift is recognised by last
    // frame's phase.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [](const Finger& f) { return IsLift(f.touch.phase); }),
                   fingers_.end());
    for (auto& f : fingers_) {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = {0, 0};
        f.pressedThisFrame = f.movedThisFrame = f.liftedThisFrame = false;
    }

    std::vector<Injected> pending;
    pending.swap(queue_);
    std::vector<Injected> deferred;
    // Once one event of a source waits, its later events wait behind it, keeping their order.
    auto waiting = [&](const Injected& e) {
        for (auto& d : deferred) {
            if (d.kind == Injected::Kind::CancelAll) return true;
            bool sameSource = d.kind == e.kind && d.id == e.id;
            // Left button and pointer moves both drive finger 0, so they wait as one source.
            // Press, move and release queued together take three frames: the move waits for the
            // press to be seen, and the release waits behind the move.
            bool mouseFinger = (d.kind == Injected::Kind::MouseButton && d.id == 0 &&
                                e.kind == Injected::Kind::MouseMove) ||
                               (d.kind == Injected::Kind::MouseMove &&
                                e.kind == Injected::Kind::MouseButton && e.id == 0);
            if (sameSource || mouseFinger) return true;
        }
        return false;
    };
    for (const Injected& e : pending) {
        if (waiting(e)) {
            deferred.push_back(e);
            continue;
        }
        bool applied = true;
        switch (e.kind) {
        case Injected::Kind::Touch:
            applied = ApplyTouch(e.id, e.phase, e.position);
            break;
        case Injected::Kind::MouseButton:
            applied = ApplyMouseButton(e);
            break;
        case Injected::Kind::MouseMove:
            // A move without the mouse's finger is plain hovering and touches no finger. If the
            // finger's move has to wait, the pointer position waits with it.
            if (mouseFinger_) applied = ApplyTouch(0, TouchPhase::Moved, e.position);
            if (applied) {
                mousePresent = true;
                mousePosition = e.position;
            }
            break;
        case Injected::Kind::CancelAll:
            for (auto& f : fingers_) {
                if (IsLift(f.touch.phase)) continue;
                f.touch.phase = TouchPhase::Canceled;
                f.liftedThisFrame = true;
            }
            for (int b = 0; b < 3; ++b)
                if (mouseHeld_[b]) {
                    mouseHeld_[b] = false;
                    mouseUp_[b] = true;
                    mouseChanged_[b] = true;
                }
            // What was queued behind the cancel belongs to the next frame.
            deferred.push_back({Injected::Kind::CancelAll, -1, TouchPhase::Canceled, false, {}});
            break;
        }
        if (!applied) deferred.push_back(e);
    }
    // The marker that held back the events after a cancel is not itself an event.
    deferred.erase(std::remove_if(deferred.begin(), deferred.end(),
                                  [](const Injected& d) {
                                      // Injected cancels carry id 0 and survive this. A second
                                      // cancel in the same frame waits behind the marker and is
                                      // applied in the next frame.
                                      return d.kind == Injected::Kind::CancelAll && d.id == -1;
                                  }),
                   deferred.end());
    // Waiting events go to the front, ahead of anything injected later.
    queue_.insert(queue_.begin(), deferred.begin(), deferred.end());

    for (auto& f : fingers_) f.touch.deltaTime = deltaTime;

    // Multi-touch off: one finger, the first down, until it lifts; the rest are not seen.
    reported_.clear();
    // Fingers are tracked in fingers_ whatever this setting is, so turning it on reveals those
    // already down.
    if (multiTouchEnabled) {
        primaryFinger_ = -1;
        for (auto& f : fingers_) reported_.push_back(f.touch);
    } else {
        if (primaryFinger_ >= 0 && !FindFinger(primaryFinger_)) primaryFinger_ = -1;
        // Only a finger that went down this frame can become the primary one; a finger already
        // resting stays unseen.
        if (primaryFinger_ < 0)
            for (auto& f : fingers_)
                if (f.touch.phase == TouchPhase::Began) {
                    primaryFinger_ = f.touch.fingerId;
                    break;
                }
        if (Finger* f = primaryFinger_ >= 0 ? FindFinger(primaryFinger_) : nullptr)
            reported_.push_back(f->touch);
    }

    // Without a mouse press, the first finger is mouse button 0.
    touchHeld_ = touchDown_ = touchUp_ = false;
    for (const Touch& t : reported_) {
        // The mouse's own finger is skipped because the mouse flags already report its press.
        if (mouseFinger_ && t.fingerId == 0) continue;
        touchDown_ = t.phase == TouchPhase::Began;
        touchUp_ = IsLift(t.phase);
        touchHeld_ = !touchUp_;
        // While the left mouse button is held, the pointer follows the mouse and not the finger.
        if (!mouseHeld_[0]) mousePosition = t.position;
        break;
    }
}

}  // namespace engine
