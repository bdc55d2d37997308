/*
 * Drives a button with simulated touches in a test world and checks its clicks, the order of its
 * calls, its tint and the loading of its fields. The fixture centres a 100x100 button on a 450x800
 * screen, so the default tap at {225, 400} lands in its middle. Bindings and listeners can write
 * to the same vector, which lets a test compare their order.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/testing/pointer.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

// Points at the running fixture's calls, because a binding carries only a target, a method name
// and an argument. It is null between tests, which Open allows for.
std::vector<std::string>* g_calls = nullptr;

// What an authored click binding calls.
class ClickTarget : public Behaviour {
    ENGINE_COMPONENT(ClickTarget)
public:
    void Open(int which) {
        if (g_calls) g_calls->push_back("Open " + std::to_string(which));
    }
    static void RegisterOperations(Operations<ClickTarget>& ops) { ops.Add("Open", &ClickTarget::Open); }
};
ENGINE_REGISTER_COMPONENT(ClickTarget);

class ButtonTest : public ::testing::Test {
protected:
    testing::TestWorld tw;
    std::vector<std::string> calls;
    Canvas* canvas = nullptr;
    Image* img = nullptr;
    Button* button = nullptr;

    void SetUp() override {
        g_calls = &calls;
        Screen::SetSize(450, 800);
        canvas = GameObject::CreateWithRect("Canvas")->AddComponent<Canvas>();
        auto* go = GameObject::CreateWithRect("Button", canvas->transform());
        static_cast<RectTransform*>(go->transform())->set_sizeDelta({100, 100});
        img = go->AddComponent<Image>();
        button = go->AddComponent<Button>();
    }
    void TearDown() override { g_calls = nullptr; }
    void Touch(TouchPhase phase, Vector2 p) {
        // Injects the touch and then runs a frame, so the handlers have run by the time this
        // returns.
        Input::InjectTouch(0, phase, p);
        tw.StepFrame();
    }
    void Tap(Vector2 p = {225, 400}) {
        Touch(TouchPhase::Began, p);
        Touch(TouchPhase::Ended, p);
    }
};

TEST_F(ButtonTest, ClicksUnlessNotInteractable) {
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Tap();
    EXPECT_EQ(clicks, 1);

    // Pressed on it, released elsewhere: no click.
    Touch(TouchPhase::Began, {225, 400});
    // Outside the button, which spans 175 to 275 in x and 350 to 450 in y.
    Touch(TouchPhase::Moved, {20, 20});
    Touch(TouchPhase::Ended, {20, 20});
    EXPECT_EQ(clicks, 1);

    button->set_interactable(false);
    Tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->tint(), button->colors.disabledColor);

    button->set_interactable(true);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    // The group sits on the canvas, so it reaches the button only through the walk up the parents;
    // the button's own flag stays true.
    group->interactable = false;
    Tap();
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    Tap();
    EXPECT_EQ(clicks, 2);

    button->onClick.RemoveAllListeners();
    Tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, BindingsRunBeforeListenersAndSurviveRemoveAll) {
    auto* target = GameObject::Create("Panel")->AddComponent<ClickTarget>();
    OperationBinding b;
    b.target = target;
    b.method = "Open";
    b.arg = 2;
    button->onClick.bindings.push_back(b);
    auto token = button->onClick.AddListener([&] { calls.push_back("listener"); });
    Tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"Open 2", "listener"}));
    EXPECT_EQ(button->onClick.GetPersistentEventCount(), 1);

    calls.clear();
    button->onClick.RemoveListener(token);
    button->onClick.RemoveAllListeners();
    // Press skips the pointer events but still runs the binding, which both removals must have
    // left in place.
    button->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"Open 2"}));
}

TEST_F(ButtonTest, TestKitGesturesReachIt) {
    // Moved to the bottom-left corner: the kit finds it wherever it is.
    auto* rt = static_cast<RectTransform*>(button->transform());
    rt->set_anchorMin({0, 0});
    // The button's centre is now on the screen's corner, so only 0 to 50 on each axis is visible.
    // The press at {5, 5} falls inside that part and the drag to {300, 300} ends outside it.
    rt->set_anchorMax({0, 0});
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    EXPECT_TRUE(testing::TapOn(tw, button->gameObject()));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(testing::TapOn(tw, nullptr));
    // Dragged off before the release: no click.
    testing::Press(tw, {5, 5}, 2);
    testing::DragTo(tw, {300, 300}, 2, 3);
    testing::Release(tw, 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TintFollowsPress) {
    Touch(TouchPhase::Began, {225, 400});
    EXPECT_EQ(img->tint(), button->colors.pressedColor);
    Touch(TouchPhase::Ended, {225, 400});
    // Normal and not highlighted: the hover has to be gone once the touch ends.
    EXPECT_EQ(img->tint(), button->colors.normalColor);
    Color drawn = img->DrawColor();
    // The normal colour is white and the multiplier 1, so the tint leaves the image's own colour
    // unchanged.
    EXPECT_EQ(drawn, img->color());
}

TEST_F(ButtonTest, AuthoredFieldsLoad) {
    Json fields = Json::parse(R"({ "interactable": false,
        "colors": { "disabledColor": [0.5, 0.5, 0.5, 0.25] } })");
    Fields f(Fields::Mode::Read, &fields, nullptr);
    button->Reflect(f);
    // The JSON leaves out most of the fields, and a missing one must not count as an error.
    EXPECT_TRUE(f.errors().empty());
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->colors.disabledColor, Color(0.5f, 0.5f, 0.5f, 0.25f));
}

}  // namespace
}  // namespace engine
