/*
 * Turns a text script into timed input events and feeds them to a running world. Loading reads the
 * file, parses it into a time-sorted list and hands that list to the replay object, which keeps a
 * cursor into it. The caller then injects before stepping a frame, and events that have come due
 * go to the input system or the application. Taps name an object instead of a point, so they are
 * resolved against the scenes at injection time, first to an object and then to a screen position.
 */
#include "engine/backend/input_replay.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

std::optional<std::vector<InputScriptEvent>> ParseInputScript(const std::string& text,
                                                              std::string& error) {
    std::vector<InputScriptEvent> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The comment is cut before the words are read, so a '#' can't be part of a tap target or
        // a link either.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string at;
        if (!(words >> at)) continue;  // blank
        // Fills `error` and yields the empty result in one step, so a bad line ends the parse and
        // the events read before it are dropped.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        InputScriptEvent e;
        e.line = number;
        std::string kind;
        if (at != "at" || !(words >> e.at) || e.at < 0 || !(words >> kind))
            return fail("expected 'at <seconds> down|drag|up|tap|pause|resume|link ...'");
        // Past this a script would keep a headless run going for ever.
        if (!(e.at <= kMaxInputScriptSeconds))
            return fail("the time is past " + std::to_string(int(kMaxInputScriptSeconds)) + " s");
        if (kind == "tap") {
            e.kind = InputScriptEvent::Kind::Tap;
            // Takes the rest of the line, not one word, so object names may contain spaces: "tap
            // Play Button  # go" gives "Play Button". The trim below also removes the '\r' of a
            // file with Windows line ends, which would otherwise spoil the match.
            std::getline(words >> std::ws, e.target);
            while (!e.target.empty() && std::isspace(static_cast<unsigned char>(e.target.back())))
                e.target.pop_back();
            if (e.target.empty()) return fail("tap needs an object name or path");
        } else if (kind == "link") {
            e.kind = InputScriptEvent::Kind::Link;
            std::string extra;
            if (!(words >> e.target)) return fail("link needs a link");
            if (words >> extra) return fail("unexpected '" + extra + "'");
        } else if (kind == "pause" || kind == "resume") {
            e.kind =
                kind == "pause" ? InputScriptEvent::Kind::Pause : InputScriptEvent::Kind::Resume;
            std::string extra;
            if (words >> extra) return fail("unexpected '" + extra + "'");
        } else {
            if (kind == "down")
                e.kind = InputScriptEvent::Kind::Down;
            else if (kind == "drag")
                e.kind = InputScriptEvent::Kind::Drag;
            else if (kind == "up")
                e.kind = InputScriptEvent::Kind::Up;
            else
                return fail("unknown event '" + kind + "'");
            if (!(words >> e.position.x >> e.position.y)) return fail(kind + " needs <x> <y>");
            std::string finger, extra;
            if (words >> finger) {
                char* end = nullptr;
                long id = std::strtol(finger.c_str(), &end, 10);
                // `end` must reach the end of the word, which turns down "2x". An overflowing
                // number comes back from strtol as the largest or smallest long, so the range test
                // catches it before the cast to int.
                if (*end != '\0' || id < 0 || id > 1000)
                    return fail("bad finger id '" + finger + "'");
                e.finger = static_cast<int>(id);
            }
            if (words >> extra) return fail("unexpected '" + extra + "'");
        }
        out.push_back(std::move(e));
    }
    // Inject stops at the first event that isn't due and endTime reads the last one, so both
    // depend on this order. The sort is stable so that a down and an up written for the same time
    // stay in that order.
    std::stable_sort(
        out.begin(), out.end(),
        [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.at < b.at; });
    return out;
}

// Matches greedily and remembers the latest '*' in `star` and the text position it has swallowed
// up to in `mark`. On a mismatch that star takes one more character and matching resumes behind
// it. With "a*b*c" and "aXbYc" the first star grows over X, the second over Y, and c ends both
// strings. Going back to earlier stars isn't needed, since the part between them was already
// matched as early as possible.
bool WildcardMatch(const std::string& pattern, const std::string& text) {
    size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The text is used up, so a pattern matches if no more than stars were left: "*" matches "",
    // but "a*b*c" against "aXbY" still has its c.
    return p == pattern.size();
}

namespace {
// "Root/Child/Leaf", from the scene root.
std::string PathFromRoot(const GameObject* go) {
    std::string path = go->name();
    for (Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}
}  // namespace

GameObject* FindByNameOrPath(World& world, const std::string& pattern) {
    std::string p = pattern;
    if (!p.empty() && p[0] == '/') p.erase(0, 1);
    GameObject* found = nullptr;
    for (Scene* scene : world.loadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            root->VisitHierarchy(false, [&](const GameObject* g) {
                if (WildcardMatch(p, g->name()) || WildcardMatch(p, PathFromRoot(g))) {
                    found = const_cast<GameObject*>(g);
                    return false;
                }
                return true;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

// Accepts null and gives nothing for it, which lets Inject pass on the result of a search before
// checking it.
std::optional<Vector2> ScreenPositionOf(GameObject* go) {
    if (!go) return std::nullopt;
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
        if (auto* g = go->GetComponent<Graphic>()) return g->ScreenRect().center();
        Canvas* canvas = go->GetComponentInParent<Canvas>();
        if (canvas) {
            // rect() is in the object's own space, so its centre goes through the transform to
            // world space before the canvas maps it to the screen. A rectangle without a canvas
            // above it falls through to the cameras below.
            Rect r = rt->rect();
            return canvas->WorldToScreen(rt->TransformPoint({r.center().x, r.center().y, 0}));
        }
    }
    Camera* cam = Camera::main();
    if (!cam) {
        auto all = Camera::allCameras();
        if (all.empty()) return std::nullopt;
        cam = all.front();
    }
    Vector3 s = cam->WorldToScreenPoint(go->transform()->position());
    return Vector2{s.x, s.y};
}

std::optional<InputReplay> InputReplay::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("Input replay: can't read '{}'", path);
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto events = ParseInputScript(ss.str(), error);
    if (!events) {
        Log::Error("Input replay: {}: {}", path, error);
        return std::nullopt;
    }
    return InputReplay(std::move(*events));
}

// Each event is used once, because the cursor moves on before the event is handled, even if its
// tap then misses. After a long frame several events can be due together: a jump from 0 to 0.25 s
// delivers those at 0.1 and 0.2 in one call, in script order.
void InputReplay::Inject(World& world, double now) {
    // The tolerance absorbs rounding in a summed clock. Ten steps of 0.1 add up to slightly less
    // than 1, and without it an event at 1 would slip to the next frame.
    while (next_ < events_.size() && events_[next_].at <= now + 1e-9) {
        const InputScriptEvent& e = events_[next_++];
        switch (e.kind) {
            case InputScriptEvent::Kind::Down:
                Input::InjectTouch(e.finger, TouchPhase::Began, e.position);
                break;
            case InputScriptEvent::Kind::Drag:
                Input::InjectTouch(e.finger, TouchPhase::Moved, e.position);
                break;
            case InputScriptEvent::Kind::Up:
                Input::InjectTouch(e.finger, TouchPhase::Ended, e.position);
                break;
            case InputScriptEvent::Kind::Pause:
                Application::SetPaused(true);
                break;
            case InputScriptEvent::Kind::Resume:
                Application::SetPaused(false);
                break;
            case InputScriptEvent::Kind::Link:
                Application::OpenDeepLink(e.target);
                break;
            case InputScriptEvent::Kind::Tap: {
                GameObject* go = FindByNameOrPath(world, e.target);
                auto at = ScreenPositionOf(go);
                // A missing object also leaves `at` empty, so this test comes first to pick the
                // right message and to keep null away from PathFromRoot below.
                if (!go) {
                    ++missedTaps_;
                    Log::Warning("Input replay: line {}: no active object matches '{}'", e.line,
                                 e.target);
                } else if (!at) {
                    ++missedTaps_;
                    Log::Warning("Input replay: line {}: no camera shows '{}'", e.line,
                                 PathFromRoot(go));
                } else {
                    // Press and release go in together, so a tap takes no time on the script's
                    // clock. It uses finger 0, the same one that pointer lines without an id use.
                    Input::InjectTouch(0, TouchPhase::Began, *at);
                    Input::InjectTouch(0, TouchPhase::Ended, *at);
                }
                break;
            }
        }
    }
}

}  // namespace engine
