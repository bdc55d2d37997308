#pragma once
// Touches and the mouse, read by game code and by the event system, in the vocabulary of a
// mainstream engine. Backends, tests and input replays feed it through the Inject* calls; what
// they inject is applied at the start of the next frame (EarlyUpdate), before the event system
// runs, so every frame sees one consistent set of touches.
//
// The mouse's left button is reported as finger 0 while it is down, so code written for touches
// works with a mouse. A finger that goes down and up within one frame is still seen: the lift
// waits for the next frame.
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;  // >= 0; the mouse is finger 0
    Vector2 position{0, 0};  // screen pixels, origin bottom-left, y up
    Vector2 deltaPosition{0, 0};  // since the previous frame
    Vector2 rawPosition{0, 0};  // where the finger went down
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // When off, only the first finger down is reported; the others are ignored until it lifts.
    static bool multiTouchEnabled();
    static void set_multiTouchEnabled(bool value);

    // x, y in screen pixels; z is 0.
    static Vector3 mousePosition();
    // Button 0 is the left button (or the first finger down); 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool mousePresent();

    // Injection (backends, tests, replays). Positions are screen pixels, origin bottom-left.
    // Began/Moved/Ended/Canceled; Stationary is derived, never injected.
    static void InjectTouch(int fingerId, TouchPhase phase, const Vector2& position);
    static void InjectMouseMove(const Vector2& position);
    static void InjectMouseButton(int button, bool down, const Vector2& position);
    // Lifts every finger and button at the next frame (a lost window focus).
    static void InjectCancelAll();
};

// The frame-side state behind Input, one per world.
class InputSystem : public WorldSystem {
public:
    int Priority() const override { return -100; }
    void OnPhase(Phase phase) override;

    // Applies what was injected since the last frame; the world calls it in EarlyUpdate.
    void BeginFrame(float deltaTime);

    struct Injected {
        enum class Kind { Touch, MouseMove, MouseButton, CancelAll } kind;
        int id = 0;  // finger or button
        TouchPhase phase = TouchPhase::Began;
        bool down = false;
        Vector2 position{0, 0};
    };
    void Queue(const Injected& e) { queue_.push_back(e); }

    const std::vector<Touch>& touches() const { return reported_; }
    bool multiTouchEnabled = true;
    Vector2 mousePosition{0, 0};
    bool mousePresent = false;
    bool ButtonHeld(int b) const;
    bool ButtonDown(int b) const;
    bool ButtonUp(int b) const;

private:
    struct Finger {
        Touch touch;
        // What happened to it this frame: at most a press, or moves, or a lift.
        bool pressedThisFrame = false;
        bool movedThisFrame = false;
        bool liftedThisFrame = false;
    };
    // False when the event has to wait for the next frame.
    bool ApplyTouch(int id, TouchPhase phase, const Vector2& position);
    bool ApplyMouseButton(const Injected& e);
    Finger* FindFinger(int id);

    std::vector<Injected> queue_;
    std::vector<Finger> fingers_;  // in order of touch-down; the mouse's finger 0 included
    std::vector<Touch> reported_;
    int primaryFinger_ = -1;  // with multi-touch off, the one finger reported
    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};
    bool mouseChanged_[3] = {false, false, false};
    bool mouseFinger_ = false;  // finger 0 is the mouse's left button
    // Button 0 as the first finger emulates it when there is no mouse press.
    bool touchHeld_ = false;
    bool touchDown_ = false;
    bool touchUp_ = false;
};

}  // namespace engine
