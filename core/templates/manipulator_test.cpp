/*
 * Checks that a minigame scene can play without the main scene. Each test builds the scene through
 * the fixture, whose final SetActive sets the runner off, and then looks at the lights, the log or
 * the recorded order of events.
 */
#include <gtest/gtest.h>

#include "core/templates/template_mini_game_manager.h"
#include "core/ui/testing/ui_test_kit.h"
#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace {

using GameMechBehaviours::MiniGames::Template::Manipulator;
using GameMechBehaviours::MiniGames::Template::TemplateMiniGameManager;

// A minigame scene played on its own: the template minigame and a runner beside it, built
// inactive and then switched on, as loading a scene does.
class ManipulatorTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    engine::GameObject* scene = nullptr;
    TemplateMiniGameManager* manager = nullptr;
    std::vector<std::string> events;

    // Everything is created under an inactive scene, so the runner's Awake waits until its fields
    // are authored and the listeners are attached.
    void Build(bool withSun) {
        if (withSun) {
            auto* sun = tw.MakeWith<engine::Light>("Sun");
            engine::RenderSettings::set_sun(sun);
        }
        scene = tw.Make("MiniGameScene");
        scene->SetActive(false);
        auto* game = tw.Make("TemplateGame", scene);
        game->SetActive(false);  // a minigame's object waits for its activation
        manager = game->AddComponent<TemplateMiniGameManager>();
        auto* runner = tw.Make("Manipulator", scene)->AddComponent<Manipulator>();
        UI::Testing::Author(runner, {{"_manager", "game"}, {"_miniGameLevelIndex", 2}},
                            {{"game", manager}});
        // Attached before the scene is switched on, because activation starts the minigame from
        // within Awake and early events would otherwise be missed.
        manager->Started.Add([this] { events.push_back("Started"); });
        manager->FrontMicroGameStarted.Add([this] { events.push_back("FrontMicroGameStarted"); });
        manager->FrontMicroGameFinished.Add([this] { events.push_back("FrontMicroGameFinished"); });
        manager->Finished.Add([this](bool, const auto&) { events.push_back("Finished"); });
        scene->SetActive(true);
    }
    // Counts enabled lights only.
    int LightsNamed(const std::string& name) const {
        int n = 0;
        for (auto* light : engine::Light::AllEnabled())
            if (light->gameObject()->name() == name) ++n;
        return n;
    }
};

TEST_F(ManipulatorTest, ASceneWithoutASunGetsExactlyOneLightAndOneErrorLine) {
    // Declared before Build, since the error is logged while the scene is switched on. The text is
    // just the opening sentence of kMissingSunError.
    engine::testing::ExpectError expected(
        "Your mini game prefab doesn't have a default lightning.");
    Build(false);
    EXPECT_EQ(LightsNamed("DirectionalLight"), 1);
    EXPECT_EQ(tw.log().Count(Manipulator::kMissingSunError), 1);
    ASSERT_NE(engine::RenderSettings::sun(), nullptr);
    EXPECT_EQ(engine::RenderSettings::sun()->gameObject()->name(), "DirectionalLight");
    EXPECT_EQ(engine::RenderSettings::sun()->type, engine::LightType::Directional);
    // More frames must not add a second light.
    tw.StepFrames(3);
    EXPECT_EQ(LightsNamed("DirectionalLight"), 1);
}

TEST_F(ManipulatorTest, ASceneWithASunKeepsItAndLogsNothing) {
    Build(true);
    EXPECT_EQ(LightsNamed("DirectionalLight"), 0);
    EXPECT_EQ(tw.log().Count(Manipulator::kMissingSunError), 0);
    EXPECT_EQ(engine::RenderSettings::sun()->gameObject()->name(), "Sun");
}

TEST_F(ManipulatorTest, TheTemplateStartsSkipsItsMicroGameAndWaitsForItsFinish) {
    Build(true);
    tw.StepSeconds(1);
    EXPECT_TRUE(manager->gameObject()->activeSelf());
    // FrontMicroGameFinished arrives without a FrontMicroGameStarted: the micro-game is skipped,
    // but its end is still announced.
    EXPECT_EQ(events, (std::vector<std::string>{"Started", "FrontMicroGameFinished"}));
    tw.StepSeconds(5);
    // Still two events after five more seconds, so Finished does not come by itself.
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
