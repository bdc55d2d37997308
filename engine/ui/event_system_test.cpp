/*
 * Drives the event system with injected touches and mouse input and checks which callbacks arrive
 * and in what order. The fixture sets up a screen, a canvas and a camera that can cast into the
 * world, and its helpers inject input and step frames. PointerLog components write to the
 * fixture's log through g_log, and most tests compare that log as a whole, so an extra, absent or
 * reordered event fails them. The others query Raycast or read pointer records directly.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

// Points at the running test's log and is null between tests, when Note records the data but
// writes no entry.
std::vector<std::string>* g_log = nullptr;

// Writes "<object>:<event>:<pointer>" for every pointer callback it gets.
class PointerLog : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // A copy, so a test can still read what the last callback saw after the live record has
    // changed or gone.
    PointerEventData last;
    void Note(const char* what, PointerEventData& e) {
        last = e;
        if (g_log) g_log->push_back(name() + ":" + what + ":" + std::to_string(e.pointerId));
    }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begindrag", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("enddrag", e); }
};

// Only a press handler: up, drag and click must not reach it without their interfaces.
class DownOnly : public Behaviour, public IPointerDownHandler {
public:
    // Counted apart from the log, so the log comparison shows only what other objects received.
    int downs = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
};

// A sphere the built-in 3D pointer ray cast can hit.
class PointerSphere : public Behaviour, public IPointerRaycastTarget {
public:
    float radius = 1.f;
    // Solves the ray and sphere equation for a direction of length 1 and returns the nearer root.
    // From the origin along +z to a unit sphere at (0, 0, 10), b is -10, c is 99 and disc is 1, so
    // t is 9.
    std::optional<float> RaycastPointer(const Ray& ray, float maxDistance) const override {
        Vector3 oc = ray.origin - transform()->position();
        float b = glm::dot(oc, ray.direction);
        float c = glm::dot(oc, oc) - radius * radius;
        float disc = b * b - c;
        if (disc < 0) return std::nullopt;
        float t = -b - std::sqrt(disc);
        // The nearer root is negative when the ray starts inside the sphere, which therefore
        // counts as a miss.
        if (t < 0 || t > maxDistance) return std::nullopt;
        return t;
    }
};

class EventSystemTest : public ::testing::Test {
protected:
    testing::TestWorld tw;
    std::vector<std::string> log;
    Canvas* canvas = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        g_log = &log;
        // Puts the screen centre at (225, 400), the value Box subtracts and many tests touch.
        Screen::SetSize(450, 800);
        canvas = GameObject::CreateWithRect("Canvas")->AddComponent<Canvas>();
        auto* camGo = GameObject::Create("Main Camera");
        camGo->set_tag("MainCamera");
        camera = camGo->AddComponent<Camera>();
        // RaycastWorld skips cameras without this component, so no Ball could be hit.
        camGo->AddComponent<PhysicsRaycaster>();
    }
    // Members are destroyed in reverse order, so log goes before tw. Clearing the pointer first
    // keeps callbacks during the world's teardown from writing to a dead vector.
    void TearDown() override { g_log = nullptr; }

    // A 100x100 image centred on screen point `at`.
    Image* Box(const std::string& name, Vector2 at, GameObject* parent = nullptr) {
        auto* go =
            GameObject::CreateWithRect(name, (parent ? parent : canvas->gameObject())->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->set_sizeDelta({100, 100});
        // Turns a screen point into an offset from the centre: (100, 400) becomes (-125, 0). A box
        // with its own parent lands on the given point only if that parent is centred too, as
        // Panel is below.
        rt->set_anchoredPosition(at - Vector2(225, 400));
        return go->AddComponent<Image>();
    }
    // Has no graphic, so only the world ray cast can find it.
    GameObject* Ball(const std::string& name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->transform()->set_position(at);
        go->AddComponent<PointerSphere>();
        return go;
    }
    // Steps a frame per event, so two calls are never handled together. Tests that need several
    // fingers in one frame inject them directly.
    void Touch(int id, TouchPhase phase, Vector2 p) {
        Input::InjectTouch(id, phase, p);
        tw.StepFrame();
    }
    void Tap(Vector2 p, int id = 0) {
        Touch(id, TouchPhase::Began, p);
        Touch(id, TouchPhase::Ended, p);
    }
};

// Takes the layers away one at a time, from the front image to the back image to the ball, and
// checks who is entered first after each step.
TEST_F(EventSystemTest, InterfaceIsHitBeforeTheWorldAndTheTopmostImageBlocks) {
    auto* ball = Ball("Ball", {0, 0, 10});
    ball->AddComponent<PointerLog>();
    Vector2 centre{225, 400};

    Tap(centre);
    // The exit at the end shows that finger 0 is treated as a finger here; a mouse would keep
    // hovering.
    EXPECT_EQ(log, (std::vector<std::string>{"Ball:enter:0", "Ball:down:0", "Ball:up:0",
                                             "Ball:click:0", "Ball:exit:0"}));
    log.clear();

    Image* back = Box("Back", centre);
    back->gameObject()->AddComponent<PointerLog>();
    Image* front = Box("Front", centre);
    front->gameObject()->AddComponent<PointerLog>();
    // Front was added last and is drawn on top. Back has a log too, so its silence shows that the
    // hit stops at the first image.
    Tap(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"Front:enter:0", "Front:down:0", "Front:up:0",
                                             "Front:click:0", "Front:exit:0"}));
    log.clear();

    // Not a raycast target: touches go through it to what lies below.
    front->raycastTarget = false;
    Tap(centre);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Back:enter:0");
    log.clear();

    // A group that does not block lets touches through to the world.
    back->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Front is still not a raycast target, so with Back out of the way the ball is next.
    Tap(centre);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Ball:enter:0");
    log.clear();

    // Away from every widget, the world gets it again; beside the ball, nothing.
    Tap({20, 20});
    // The boxes span 175 to 275 across and 350 to 450 up, so this point misses them as well as the
    // ball.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(EventSystem::current()->Raycast(centre).gameObject.get(), ball);
}

TEST_F(EventSystemTest, ThePressedObjectGetsTheDragAndTheRelease) {
    Image* a = Box("A", {100, 400});
    auto* la = a->gameObject()->AddComponent<PointerLog>();
    Image* b = Box("B", {300, 400});
    b->gameObject()->AddComponent<PointerLog>();

    Touch(7, TouchPhase::Began, {100, 400});
    Touch(7, TouchPhase::Moved, {105, 400});  // under the drag threshold: no drag yet
    Touch(7, TouchPhase::Moved, {200, 400});
    Touch(7, TouchPhase::Moved, {300, 400});
    Touch(7, TouchPhase::Ended, {300, 400});
    // The 5 pixel move stays under the threshold of 10. At x = 200 the finger is between the
    // boxes, which end at 150 and begin at 250, so A gets its exit and then the drag starts.
    // Lifting over B gives A no click, and B hears only enter and exit.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter:7", "A:down:7", "A:exit:7", "A:begindrag:7",
                                             "A:drag:7", "B:enter:7", "A:drag:7", "A:up:7",
                                             "A:enddrag:7", "B:exit:7"}));
    EXPECT_EQ(la->last.pointerId, 7);
    // Still the point of the first touch, although A's last event came after a drag of 200 pixels.
    EXPECT_EQ(la->last.pressPosition, Vector2(100, 400));
    log.clear();

    // Dragging off and back onto the pressed object still clicks it.
    Touch(1, TouchPhase::Began, {100, 400});
    Touch(1, TouchPhase::Moved, {300, 400});
    Touch(1, TouchPhase::Moved, {100, 400});
    Touch(1, TouchPhase::Ended, {100, 400});
    // A is both the pressed object and the drag receiver, so the drag does not cancel the click.
    // In each frame the hover events come before the drag.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter:1", "A:down:1", "A:exit:1", "B:enter:1",
                                             "A:begindrag:1", "A:drag:1", "B:exit:1", "A:enter:1",
                                             "A:drag:1", "A:up:1", "A:click:1", "A:enddrag:1",
                                             "A:exit:1"}));
}

TEST_F(EventSystemTest, DragCarriesPositionAndDelta) {
    Image* a = Box("A", {100, 400});
    auto* la = a->gameObject()->AddComponent<PointerLog>();
    Touch(2, TouchPhase::Began, {100, 400});
    Touch(2, TouchPhase::Moved, {130, 420});
    EXPECT_EQ(la->last.position, Vector2(130, 420));
    // From (100, 400) to (130, 420) in a single frame. The squared length is 1300, well over 100,
    // so this one move both starts the drag and delivers it.
    EXPECT_EQ(la->last.delta, Vector2(30, 20));
    // True because the last callback was OnDrag; OnBeginDrag runs before the flag is set.
    EXPECT_TRUE(la->last.dragging);
    const PointerEventData* rec = EventSystem::current()->GetPointer(2);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->pointerPress.get(), a->gameObject());
    EXPECT_EQ(rec->pointerEnter.get(), a->gameObject());
    Touch(2, TouchPhase::Ended, {130, 420});
    // The record leaves the live list in the same frame as the lift.
    EXPECT_EQ(EventSystem::current()->GetPointer(2), nullptr);
}

TEST_F(EventSystemTest, EventsGoToTheNearestAncestorWithAHandler) {
    Image* panel = Box("Panel", {225, 400});
    panel->gameObject()->AddComponent<PointerLog>();
    // Lies on top of Panel and has no handlers, so it takes the hit and passes the events up.
    Image* icon = Box("Icon", {225, 400}, panel->gameObject());
    (void)icon;
    Tap({225, 400});
    // Enter and exit go to every object under the finger; the press bubbles up to the panel.
    EXPECT_EQ(log, (std::vector<std::string>{"Panel:enter:0", "Panel:down:0", "Panel:up:0",
                                             "Panel:click:0", "Panel:exit:0"}));

    // An object with only a press handler takes the press and nothing after it.
    auto* down = icon->gameObject()->AddComponent<DownOnly>();
    log.clear();
    Tap({225, 400});
    EXPECT_EQ(down->downs, 1);
    // The search for a press handler now stops at Icon, so Panel gets no down. It gets no click
    // either: the click search from Icon ends at Panel, which is not the pressed object. Enter and
    // exit still reach it as an ancestor.
    EXPECT_EQ(log, (std::vector<std::string>{"Panel:enter:0", "Panel:exit:0"}));
}

TEST_F(EventSystemTest, FingersAreTrackedSeparately) {
    Image* a = Box("A", {100, 400});
    a->gameObject()->AddComponent<PointerLog>();
    Image* b = Box("B", {300, 400});
    b->gameObject()->AddComponent<PointerLog>();

    // Both touches are injected before the step, so one Process call handles the two fingers in
    // turn.
    Input::InjectTouch(0, TouchPhase::Began, {100, 400});
    Input::InjectTouch(1, TouchPhase::Began, {300, 400});
    tw.StepFrame();
    Input::InjectTouch(0, TouchPhase::Moved, {100, 440});
    Input::InjectTouch(1, TouchPhase::Moved, {300, 360});
    tw.StepFrame();
    Input::InjectTouch(1, TouchPhase::Ended, {300, 360});
    tw.StepFrame();
    Input::InjectTouch(0, TouchPhase::Ended, {100, 440});
    tw.StepFrame();
    // Each finger moves 40 pixels, enough to drag but still within the 50 from centre to edge, so
    // both also click. Finger 1 lifts first, and finger 0's press is not disturbed by it.
    EXPECT_EQ(log,
              (std::vector<std::string>{"A:enter:0", "A:down:0", "B:enter:1", "B:down:1",
                                        "A:begindrag:0", "A:drag:0", "B:begindrag:1", "B:drag:1",
                                        "B:up:1", "B:click:1", "B:enddrag:1", "B:exit:1", "A:up:0",
                                        "A:click:0", "A:enddrag:0", "A:exit:0"}));
    EXPECT_TRUE(EventSystem::current()->ActivePointerIds().empty());
}

TEST_F(EventSystemTest, WithMultiTouchOffOnlyTheFirstFingerIsDelivered) {
    Input::set_multiTouchEnabled(false);
    Image* a = Box("A", {100, 400});
    a->gameObject()->AddComponent<PointerLog>();
    Image* b = Box("B", {300, 400});
    b->gameObject()->AddComponent<PointerLog>();
    Input::InjectTouch(3, TouchPhase::Began, {100, 400});
    Input::InjectTouch(4, TouchPhase::Began, {300, 400});
    tw.StepFrame();
    // B has a log as well, so a delivered second finger would show up as enter and down with id 4.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter:3", "A:down:3"}));
}

TEST_F(EventSystemTest, MouseHoversWithoutPressing) {
    Image* a = Box("A", {100, 400});
    a->gameObject()->AddComponent<PointerLog>();
    Input::InjectMouseMove({100, 400});
    tw.StepFrame();
    Input::InjectMouseMove({400, 100});
    tw.StepFrame();
    // With no button down only the hover step runs, which sends enter and exit but no press or
    // drag.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter:0", "A:exit:0"}));
    log.clear();
    Input::InjectMouseMove({100, 400});
    Input::InjectMouseButton(0, true, {100, 400});
    tw.StepFrame();
    Input::InjectMouseButton(0, false, {100, 400});
    tw.StepFrame();
    // An extra frame with no input, to show that a resting mouse gets neither a second enter nor
    // an exit.
    tw.StepFrame();
    // The mouse stays over the image after its click.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter:0", "A:down:0", "A:up:0", "A:click:0"}));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, WorldSpaceCanvasesAreHitThroughTheMainCamera) {
    auto* worldGo = GameObject::CreateWithRect("Sign");
    auto* world = worldGo->AddComponent<Canvas>();
    world->set_renderMode(RenderMode::WorldSpace);
    auto* rt = static_cast<RectTransform*>(worldGo->transform());
    rt->set_sizeDelta({200, 200});
    // Scales 200 units down to 2 world units, so the sign covers the middle of the view from 10
    // units away but not the corner at (20, 20).
    rt->set_localScale({0.01f, 0.01f, 0.01f});
    rt->set_position({0, 0, 10});
    Image* face = Box("Face", {225, 400}, worldGo);
    static_cast<RectTransform*>(face->transform())->set_anchoredPosition({0, 0});
    EXPECT_EQ(EventSystem::current()->Raycast({225, 400}).gameObject.get(), face->gameObject());
    EXPECT_EQ(EventSystem::current()->Raycast({20, 20}).gameObject.get(), nullptr);
    // Behind the camera it is not under any point of the screen.
    rt->set_position({0, 0, -10});
    EXPECT_EQ(EventSystem::current()->Raycast({225, 400}).gameObject.get(), nullptr);
}

TEST_F(EventSystemTest, DeactivatedPressedObjectGetsNothingMore) {
    Image* a = Box("A", {225, 400});
    a->gameObject()->AddComponent<PointerLog>();
    Touch(0, TouchPhase::Began, {225, 400});
    // Handlers on an inactive object are not called, so neither the exit nor the release that
    // follow reach the log.
    a->gameObject()->SetActive(false);
    Touch(0, TouchPhase::Moved, {300, 450});
    Touch(0, TouchPhase::Ended, {300, 450});
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter:0", "A:down:0"}));
    // Destroyed while pressed: the handles read null, nothing breaks.
    a->gameObject()->SetActive(true);
    log.clear();
    Touch(0, TouchPhase::Began, {225, 400});
    // The record still holds handles to the object; they read null at the lift, so the release
    // finds nothing to notify.
    DestroyImmediate(a->gameObject());
    Touch(0, TouchPhase::Ended, {225, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter:0", "A:down:0"}));
}

TEST_F(EventSystemTest, InstalledWorldRaycasterReplacesTheBuiltInShapes) {
    Ball("Ball", {0, 0, 10});
    auto* target = GameObject::Create("Target");
    int calls = 0;
    int maskSeen = 0;
    // Ignores the ray and always reports target, which has no shape of its own. A hit on it can
    // therefore only come from this function and not from the ball's sphere.
    EventSystem::current()->SetWorldRaycaster([&](const Ray&, float, int mask) {
        ++calls;
        maskSeen = mask;
        RaycastResult r;
        r.gameObject = target;
        r.distance = 3;
        return std::optional<RaycastResult>(r);
    });
    camera->GetComponent<PhysicsRaycaster>()->eventMask = 1 << 3;
    EXPECT_EQ(EventSystem::current()->Raycast({225, 400}).gameObject.get(), target);
    // One camera means one cast for one Raycast.
    EXPECT_EQ(calls, 1);
    // The mask passed on is the raycaster's mask combined with the camera's, here just layer 3, or
    // the value 8.
    EXPECT_EQ(maskSeen, 1 << 3);
}

// The record of a lifted finger stays readable until the next frame's processing, with the four
// objects a late reader picks from: under the finger now, under the press, pressed, last pressed.
TEST_F(EventSystemTest, LiftedFingerRecordOutlivesItsReleaseFrameOnly) {
    Image* button = Box("Button", {100, 400});
    button->gameObject()->AddComponent<PointerLog>();
    // Has no handlers, yet it is still found by the ray cast and so appears in the record.
    Image* other = Box("Other", {300, 400});
    auto* es = EventSystem::current();

    Touch(3, TouchPhase::Began, {100, 400});
    const PointerEventData* down = es->GetLastPointerEventData(3);
    ASSERT_NE(down, nullptr);
    // While the finger is down the live record is returned, so both calls give the same address.
    EXPECT_EQ(down, es->GetPointer(3));
    EXPECT_EQ(down->pointerEnter.get(), button->gameObject());
    EXPECT_EQ(down->pointerPressRaycast.gameObject.get(), button->gameObject());
    EXPECT_EQ(down->pointerPress.get(), button->gameObject());
    // Nothing was pressed before, so the first press has only null to hand on to lastPress.
    EXPECT_EQ(down->lastPress.get(), nullptr);

    // Released over another object: nothing is pressed any more, the button was pressed last.
    Touch(3, TouchPhase::Moved, {300, 400});
    Touch(3, TouchPhase::Ended, {300, 400});
    EXPECT_EQ(es->GetPointer(3), nullptr);
    const PointerEventData* up = es->GetLastPointerEventData(3);
    ASSERT_NE(up, nullptr);
    // The exit sent at the lift clears pointerEnter, while the last ray cast result below is left
    // as it was.
    EXPECT_EQ(up->pointerEnter.get(), nullptr);
    EXPECT_EQ(up->pointerPressRaycast.gameObject.get(), button->gameObject());
    EXPECT_EQ(up->pointerPress.get(), nullptr);
    // Clearing the press goes through SetPointerPress, which moves the button to lastPress.
    EXPECT_EQ(up->lastPress.get(), button->gameObject());
    EXPECT_EQ(up->pointerCurrentRaycast.gameObject.get(), other->gameObject());

    // A frame without touches is enough, since Process empties the lifted records before doing
    // anything else.
    tw.StepFrame();
    EXPECT_EQ(es->GetLastPointerEventData(3), nullptr);
}

}  // namespace
}  // namespace engine
