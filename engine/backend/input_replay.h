#pragma once
// Scripted pointer input, one event a line:
//
//     # comments and blank lines are skipped
//     at 0.5 down 200 300        finger 0 goes down at (200, 300), screen pixels, bottom-left
//     origin at 0.6 drag 220 310 1      finger 1 moves at 0.7 up 220 310 at 1.0 tap PlayButton down
//     and up on the first active object whose name or path
//                                ("Canvas/Panel/PlayButton") matches; '*' matches any run of
//                                characters
//     at 2.0 pause               the application goes to the background (window minimised)
//     at 9.0 resume              and comes back
//     at 3.0 link bramble://x?a,b   a deep link reaches the running application (no spaces;
//                                '#' starts a comment here too)
//
// Events are injected before the first frame that starts at or after their time on the world's
// unscaled clock, so a run with a fixed frame time replays exactly. Times go up to
// kMaxInputScriptSeconds. A tap that finds nothing to tap is logged and counted.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {

inline constexpr double kMaxInputScriptSeconds = 86'400;

struct InputScriptEvent {
    enum class Kind { Down, Drag, Up, Tap, Pause, Resume, Link };
    double at = 0;
    Kind kind = Kind::Down;
    Vector2 position{0, 0};
    int finger = 0;
    std::string target;  // Tap: the object; Link: the link
    int line = 0;
};

// The events in time order (lines with the same time keep their order); nothing, with `error`
// naming the line, when a line can't be read.
std::optional<std::vector<InputScriptEvent>> ParseInputScript(const std::string& text,
                                                              std::string& error);

// '*' matches any run of characters (also none); everything else matches itself.
bool WildcardMatch(const std::string& pattern, const std::string& text);

// The first active object, in hierarchy order over the loaded scenes, whose name or path
// matches the pattern (a leading '/' on the pattern is ignored).
GameObject* FindByNameOrPath(World& world, const std::string& pattern);

// Where a tap on the object lands on the screen: the centre of its widget (or rectangle) for
// interface objects, its position seen through the main camera (or the first camera) for
// others. Nothing when no camera sees a 3D object.
std::optional<Vector2> ScreenPositionOf(GameObject* go);

class InputReplay {
public:
    explicit InputReplay(std::vector<InputScriptEvent> events) : events_(std::move(events)) {}
    // Reads and parses a script file; nothing (and an error logged) when it can't.
    static std::optional<InputReplay> Load(const std::string& path);

    // Injects every event due at `now` (seconds on the unscaled clock).
    void Inject(World& world, double now);
    bool finished() const { return next_ >= events_.size(); }
    // When the last event is due; 0 for an empty script.
    double endTime() const { return events_.empty() ? 0 : events_.back().at; }
    // Tap lines that found no object, or none that a camera shows.
    int missedTaps() const { return missedTaps_; }

private:
    std::vector<InputScriptEvent> events_;
    size_t next_ = 0;
    int missedTaps_ = 0;
};

}  // namespace engine
