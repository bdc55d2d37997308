// The interface authored in the main scene: it loads without problems and every screen the game
// asks for is there, under the kind it is asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>

#include "core/ui/overlays/android_rate_us.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"
#include "core/ui/overlays/mini_game_description_overlay_ui.h"
#include "core/ui/overlays/tutorial_hand_overlay_ui.h"
#include "core/ui/panels/game_panel_feedback_handler.h"
#include "core/ui/panels/game_panel_ui.h"
#include "core/ui/popups/level_end_popup_ui.h"
#include "core/ui/transitions/alpha_tween_transition_ui.h"
#include "core/ui/transitions/minigame_transition_particle_ui.h"
#include "core/ui/ui_manager.h"
#include "engine/anim/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/content/content.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/testing/test_world.h"

namespace {

using Managers::UIManager;

// Loads the whole main scene anew for each test, so one test's opened screens or triggers do not
// reach the next. The world member is constructed before SetUp runs, which the scene load relies
// on. A failed ASSERT in SetUp keeps the test body from running, so tests can use ui without
// checking it.
class MainSceneUITest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    UIManager* ui = nullptr;

    void SetUp() override {
        ASSERT_TRUE(engine::Content::LoadSceneFile("scenes/main.json"));
        auto* go = engine::GameObject::Find("UIManager");
        ASSERT_NE(go, nullptr);
        ui = go->GetComponent<UIManager>();
        ASSERT_NE(ui, nullptr);
    }
};

TEST_F(MainSceneUITest, LoadsWithoutProblems) {
    // Problems of the interface subtree name its path; other parts of the scene check their own.
    for (auto& line : tw.log().Lines()) {
        // A line counts as ours if it names the interface's object path or one of its animator
        // files.
        const bool ours = line.text.find("/GameManager/UIManager") != std::string::npos ||
                          line.text.find("animators/ui/") != std::string::npos;
        if (ours) {
            // Only errors fail the test, lower levels pass. EXPECT rather than ASSERT lets one run
            // report every offending line.
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        }
    }
    // Loads each controller straight from its file, so a broken one is reported by name even if
    // the scene log stays quiet about it.
    for (const char* file :
         {"animators/ui/level_end_popup.json", "animators/ui/money_counter.json",
          "animators/ui/feedback_effect.json", "animators/ui/feedback_overlay.json",
          "animators/ui/description_overlay.json", "animators/ui/tutorial_hand.json",
          "animators/ui/rate_us.json"}) {
        auto controller = engine::AnimatorController::Load(file);
        // Must stop here on failure, since the next line dereferences the controller.
        ASSERT_TRUE(controller) << file;
        EXPECT_TRUE(controller->Validate().empty()) << file;
    }
}

TEST_F(MainSceneUITest, EveryKindTheGameAsksForHasItsScreen) {
    // These are the parents and the canvas that the manager holds as references; a broken
    // reference in the scene shows up here as null.
    ASSERT_NE(ui->PanelsParent.get(), nullptr);
    ASSERT_NE(ui->PopupParent.get(), nullptr);
    ASSERT_NE(ui->OverlaysParent.get(), nullptr);
    ASSERT_NE(ui->TransitionParent.get(), nullptr);
    ASSERT_NE(ui->Floating3DItemOverlayUIsHandlerParent.get(), nullptr);
    ASSERT_NE(ui->Canvas(), nullptr);
    EXPECT_EQ(ui->Canvas()->gameObject()->name(), "Canvas");

    std::map<std::string, std::string> screens;  // "family kind" -> class
    // The true argument takes in inactive objects, which is needed because nearly all screens are
    // authored inactive.
    for (auto* s : ui->GetComponentsInChildren<UI::BaseUI>(true)) {
        std::string key;
        // The four casts cover separate families, and the family name in the key keeps equal kind
        // names of different families apart. A screen of no family keeps an empty key, so a second
        // one of that sort would fail the duplicate check.
        if (auto* p = dynamic_cast<UI::Panels::PanelUI*>(s)) key = "panel " + ToString(p->PanelType());
        if (auto* p = dynamic_cast<UI::Popups::PopupUI*>(s)) key = "popup " + ToString(p->PopupType());
        if (auto* o = dynamic_cast<UI::Overlays::OverlayUI*>(s))
            key = "overlay " + ToString(o->OverlayType());
        if (auto* t = dynamic_cast<UI::Transition::TransitionUI*>(s))
            key = "transition " + ToString(t->TransitionType());
        // Checked before the assignment below, which would otherwise silently replace the first
        // screen with the second.
        EXPECT_EQ(screens.count(key), 0u) << "two screens of " << key;
        screens[key] = s->TypeName();
    }
    // Looked up with operator[], so a missing kind yields an empty class name and fails the
    // comparison instead of throwing.
    const std::map<std::string, std::string> expected{
                           {"panel GamePanel", "GamePanelUI"},
                           {"popup LevelEndPopup", "LevelEndPopupUI"},
                           {"overlay AndroidRateUsOverlayUI", "AndroidRateUs"},
                           {"overlay FeedBackOverlay", "FeedbackUI"},
                           {"overlay MiniGameDescriptionOverlayUI", "MiniGameDescriptionOverlayUI"},
                           {"overlay TutorialHandOverlayUI", "TutorialHandOverlayUI"},
                           {"transition PrimarySetParticles", "MinigameTransitionParticleUI"},
                           {"transition SecondarySetParticles", "MinigameTransitionParticleUI"},
                           {"transition AlphaTransition", "AlphaTweenTransitionUI"},
                       };
    // Screens of other parts of the game may stand beside these.
    for (auto& [kind, type] : expected) EXPECT_EQ(screens[kind], type) << kind;

    auto* panel = ui->GetComponentInChildren<UI::Panels::GamePanelUI>(true);
    auto handlers = panel->GetComponentsInChildren<UI::Panels::GamePanelFeedbackHandler>(true);
    // Guards the indexing below. The order matters as well: the primary counter has to come before
    // the secondary one in the hierarchy.
    ASSERT_EQ(handlers.size(), 2u);
    EXPECT_EQ(handlers[0]->FeedbackHandlerType, UI::Panels::FeedbackHandlerType::Primary);
    EXPECT_EQ(handlers[1]->FeedbackHandlerType, UI::Panels::FeedbackHandlerType::Secondary);
    // The particle burst goes to the panel level, above the counters' group.
    EXPECT_EQ(handlers[0]->transform()->parent()->parent(), panel->transform());
}

// Screens are shown only by opening them, so they are authored inactive; the feedback text is
// never opened and is authored active. Read from the file: once the game starts, screens open.
TEST_F(MainSceneUITest, ScreensAreAuthoredInactiveButTheFeedbackText) {
    std::ifstream in(engine::Content::FilePath("scenes/main.json"));
    const engine::Json doc = engine::Json::parse(in);
    std::map<std::string, bool> authoredActive;
    // Held in a std::function because the lambda calls itself for each child, which a plain auto
    // lambda could not do by name.
    std::function<void(const engine::Json&)> walk = [&](const engine::Json& o) {
        for (auto& c : o.value("components", engine::Json::array())) {
            const auto* entry = engine::ComponentRegistry::Get().Find(c.value("type", ""));
            // Component types that are not registered, or that have no factory, cannot be probed
            // and are passed over.
            if (!entry || !entry->create) continue;
            // A throwaway instance lets dynamic_cast tell whether the type is a screen, so new
            // screen classes are covered without a list of names.
            auto probe = entry->create();
            if (dynamic_cast<UI::BaseUI*>(probe.get()))
                authoredActive[o.value("name", "")] = o.value("active", true);
        }
        for (auto& child : o.value("children", engine::Json::array())) walk(child);
    };
    for (auto& o : doc["objects"]) walk(o);
    // With no screens found the loop below would check nothing and the test would pass for no
    // reason.
    ASSERT_FALSE(authoredActive.empty());
    // One comparison covers both directions: FeedBackOverlay must be active and every other screen
    // inactive.
    for (auto& [name, active] : authoredActive) EXPECT_EQ(active, name == "FeedBackOverlay") << name;
}

TEST_F(MainSceneUITest, TheParticleTransitionLastsItsEffect) {
    auto* transition = ui->GetComponentInChildren<UI::Transition::MinigameTransitionParticleUI>(true);
    ASSERT_NE(transition, nullptr);
    // The steps below rest on this length: at 2.1 seconds the transition must still be open, and
    // at 2.1 + 0.2 = 2.3 it must have closed itself.
    EXPECT_FLOAT_EQ(transition->MaxParticleLifeTime(), 2.2f);
    // With game time stopped, the transition can only end if it counts unscaled time.
    engine::Time::set_timeScale(0.f);
    transition->Open();
    tw.StepSeconds(2.1);
    EXPECT_TRUE(transition->IsOpen());
    tw.StepSeconds(0.2);
    EXPECT_FALSE(transition->IsOpen());
}

TEST_F(MainSceneUITest, TheLevelEndAnimationsSendTheirEventsAtTimeScaleZero) {
    std::vector<std::string> keys;
    auto* popup = ui->GetComponentInChildren<UI::Popups::LevelEndPopupUI>(true);
    ASSERT_NE(popup, nullptr);
    auto* relay = popup->GetComponent<Utilities::AnimEventTriggerDetector>();
    ASSERT_NE(relay, nullptr);
    // Captures keys by reference, so the vector has to outlive the stepping below.
    relay->AnimEventOccured.Add([&](const std::string& k) { keys.push_back(k); });
    engine::Time::set_timeScale(0.f);
    // Activated directly rather than opened through the manager, so the opening animation is
    // tested on its own.
    popup->gameObject()->SetActive(true);
    tw.StepSeconds(0.7);
    // Comparing the whole list also catches an event sent twice or a closing event sent too early.
    EXPECT_EQ(keys, std::vector<std::string>{"OpeningFinished"});
    // Calls the click handler directly; it has to start the closing animation, whose event must
    // arrive within the next half second.
    popup->OnNextLevelClicked();
    tw.StepSeconds(0.5);
    EXPECT_EQ(keys, (std::vector<std::string>{"OpeningFinished", "ClosingFinished"}));
}

// The authored clips move what they show: a trigger (or the activation), a moment, and what an
// object of the screen then reads.
TEST(MainSceneClipsTest, TheScreensAnimationsMoveTheirParts) {
    // One row of the table: what to play, how long to wait and what must then be true of one
    // object.
    struct Case {
        const char* animated;  // path of the animator's object under the canvas
        const char* trigger;   // empty: the activation plays it
        double after;
        const char* part;  // below the animated object
        std::function<bool(engine::GameObject*)> shows;
    };
    // Reads x only, which is enough for parts that scale evenly.
    auto scale = [](engine::GameObject* g) { return g->transform()->localScale().x; };
    auto alpha = [](engine::GameObject* g) { return g->GetComponent<engine::Graphic>()->color().a; };
    // Rows are pairs of moment and limit. The popup's card, for example, must be below 0.9 of its
    // size at 0.15 seconds, still growing, and within 0.001 of full size at 0.8. The gain text is
    // checked at both 1 and 5 seconds to show that its clip does not loop.
    const Case cases[] = {
        {"PopupParent/LevelEndPopup", "", 0.15, "Card", [&](auto* g) { return scale(g) < 0.9f; }},
        {"PopupParent/LevelEndPopup", "", 0.15, "Blocker", [&](auto* g) { return alpha(g) < 0.5f; }},
        {"PopupParent/LevelEndPopup", "", 0.8, "Card", [&](auto* g) { return std::abs(scale(g) - 1) < 1e-3f; }},
        {"PanelsParent/GamePanel/Hideable/PrimaryMoney", "Gain", 0.1, "GainedScore",
         [&](auto* g) { return alpha(g) > 0.9f; }},
        // The "+N" shows, then goes for good.
        {"PanelsParent/GamePanel/Hideable/PrimaryMoney", "Gain", 1.0, "GainedScore",
         [&](auto* g) { return alpha(g) == 0; }},
        {"PanelsParent/GamePanel/Hideable/PrimaryMoney", "Gain", 5.0, "GainedScore",
         [&](auto* g) { return alpha(g) == 0; }},
        {"PanelsParent/GamePanel/Hideable/PrimaryMoney", "Gain", 0.1, "Coin", [&](auto* g) { return scale(g) > 1.2f; }},
        {"PanelsParent/GamePanel/Hideable/PrimaryMoney", "", 0.1, "LostScore", [&](auto* g) { return alpha(g) == 0; }},
        {"PanelsParent/GamePanel/Hideable/PrimaryMoney/PositiveText", "Play", 0.3, "",
         [&](auto* g) { return alpha(g) > 0.9f; }},
        {"OverlaysParent/TutorialHandOverlayUI/Hand", "Click", 0.15, "", [&](auto* g) { return scale(g) < 0.85f; }},
        {"OverlaysParent/TutorialHandOverlayUI/Hand", "Drag", 0.3, "", [&](auto* g) { return scale(g) < 0.85f; }},
    };
    for (const Case& c : cases) {
        // Names the row in any failure message, as all rows share the same assertions.
        SCOPED_TRACE(std::string(c.animated) + " " + c.trigger + " " + c.part);
        // A new world for each row, so no trigger or half-played clip carries over from the row
        // before.
        engine::testing::TestWorld fresh;
        ASSERT_TRUE(engine::Content::LoadSceneFile("scenes/main.json"));
        auto* canvas = engine::GameObject::Find("UIManager")->GetComponent<UIManager>()->Canvas();
        engine::Transform* t = canvas->transform()->Find(c.animated);
        ASSERT_NE(t, nullptr);
        // Activates the animated object and all its ancestors, since an inactive screen above it
        // would keep the animator from running.
        for (engine::Transform* up = t; up; up = up->parent()) up->gameObject()->SetActive(true);
        auto* animator = t->gameObject()->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        if (*c.trigger) animator->SetTrigger(c.trigger);
        fresh.StepSeconds(c.after);
        engine::Transform* part = t->Find(c.part);
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(c.shows(part->gameObject()));
    }
}

}  // namespace
