// The shipped main scene from the level order's first FitInTheCloset level, played through
// scripted drags, the way `app --input` replays them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "core/game/game_config.h"
#include "core/game/game_data_base.h"
#include "core/game/game_data_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/ui/ui_manager.h"
#include "engine/backend/input_replay.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/pointer_raycaster.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"
#include "minigames/fitinthecloset/fit_in_the_closet_body_part_behaviour.h"
#include "minigames/fitinthecloset/fit_in_the_closet_level_manager.h"
#include "minigames/fitinthecloset/fit_in_the_closet_minigame_manager.h"
#include "minigames/fitinthecloset/fit_in_the_closet_playboy_behaviour.h"
#include "minigames/fitinthecloset/fit_in_the_closet_timer.h"
#include "services/testing/recording_services.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {
namespace {

using engine::Json;

// Where the level order first plays `code`, counting only the codes the scene has records for
// (the stored level index counts levels played, and codes without a record are skipped).
int PlayedIndexOf(const Json& levelRecords, const std::string& code) {
    std::set<std::string> recorded;
    for (auto& r : levelRecords) recorded.insert(r.value("_levelName", ""));
    int index = 0;
    for (const std::string& c : GameConfig::LocalLevelOrderArray()) {
        if (c == code) return index;
        index += recorded.count(c) ? 1 : 0;
    }
    return -1;
}

// The main scene's game tree as a template, with the second-chance popups put in when the scene
// does not carry them yet.
std::string MainSceneTemplate(int& startIndex) {
    std::ifstream in(engine::Content::FilePath("scenes/main.json"));
    Json scene = Json::parse(in);
    Json root = scene["objects"][0];
    Json* popupParent = nullptr;
    std::function<void(Json&)> find = [&](Json& o) {
        if (o.value("name", "") == "PopupParent") popupParent = &o;
        if (o.contains("children"))
            for (auto& c : o["children"]) find(c);
    };
    find(root);
    EXPECT_NE(popupParent, nullptr);
    if (!popupParent) return "";
    auto& children = (*popupParent)["children"];
    for (auto [type, card] : {std::pair{"SecondChanceRetryPopup", "retry_card"},
                              std::pair{"SecondChanceSkipPopup", "skip_card"}}) {
        bool present = false;
        for (auto& c : children) present = present || c.value("name", "") == type;
        if (present) continue;
        children.push_back(
            {{"name", type},
             {"active", false},
             {"layer", "UI"},
             {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
             {"components",
              {{{"type", "RewardedOptionPopupUI"},
                {"fields",
                 {{"_type", type},
                  {"PopupTemplates",
                   {std::string("templates/second_chance/") + card + ".json"}}}}}}}});
    }
    for (auto& c : root["components"])
        if (c.value("type", "") == "GameManager")
            startIndex = PlayedIndexOf(c["fields"]["LevelManagerLevelList"]["Levels"], "Na");
    engine::Content::AddTemplate("test/main_scene_fitinthecloset.json", {{"template", root}});
    return "test/main_scene_fitinthecloset.json";
}

const char* const kLimbNames[] = {"Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"};

class FitInTheClosetMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the app does: the handles are hit through the physics.
        engine::InstallPhysicsPointerRaycaster();
        engine::PlayerPrefs::UseInMemory();
        const std::string path = MainSceneTemplate(startIndex);
        ASSERT_FALSE(path.empty());
        ASSERT_GE(startIndex, 0) << "the level order plays no Na";
        engine::PlayerPrefs::SetInt(GameDataBase::LEVELKEY, startIndex);
        ASSERT_NE(engine::Content::Instantiate(engine::TemplateRef{path}), nullptr);
    }
    void TearDown() override { engine::UninstallPhysicsPointerRaycaster(); }

    // Replays a script now; its times count from the current moment.
    void Play(const std::string& script, double seconds) {
        std::string error;
        auto events = engine::ParseInputScript(script, error);
        ASSERT_TRUE(events) << error;
        const double start = engine::Time::unscaledTime();
        for (auto& e : *events) e.at += start;
        engine::InputReplay replay(std::move(*events));
        const double end = start + seconds;
        while (engine::Time::unscaledTime() < end) {
            replay.Inject(tw.world(), engine::Time::unscaledTime() + tw.dt());
            tw.StepFrame();
        }
        EXPECT_EQ(replay.missedTaps(), 0);
    }
    void Tap(const std::string& target) { Play("at 0 tap " + target + "\n", 4 * tw.dt()); }
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += tw.dt()) {
            if (done()) return true;
            tw.StepFrame();
        }
        return done();
    }
    FitInTheClosetMinigameManager* Game() {
        return dynamic_cast<FitInTheClosetMinigameManager*>(
            Managers::MiniGameSystemManager::CurrentMiniGameManager());
    }
    FitInTheClosetLevelManager* Level() { return Game() ? Game()->CurrentLevel() : nullptr; }
    bool PopupOpen(PopupTypes type) { return Managers::UIManager::ActivePopupType() == type; }
    // The lover out, his handles grown, the clock running.
    void WaitForPlay() {
        ASSERT_TRUE(StepUntil(
            [this] {
                auto* l = Level();
                if (!l || !l->PlayboyBehaviour || l->PlayboyBehaviour->Limbs().size() != 5)
                    return false;
                for (auto& limb : l->PlayboyBehaviour->Limbs())
                    if (!limb->Enabled) return false;
                return Game()->Timer()->IsTimeTicking;
            },
            10));
    }
    // Drags a limb's handle, finger on the handle, until its target lies on `world`: the drag
    // moves the target 0.01 a pixel (right is the lover's -x), not under the finger.
    void DragLimb(FitInTheClosetBodyPartBehaviour* limb, engine::Vector3 world) {
        engine::Transform* target = limb->_target.get();
        world.z = target->position().z;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const engine::Vector3 local =
                target->parent()->InverseTransformPoint(world) - target->localPosition();
            const engine::Vector2 px{local.x / -0.01f, local.y / 0.01f};
            if (glm::length(px) < 2.f) return;
            const engine::Vector3 s =
                Level()->Camera->WorldToScreenPoint(limb->transform()->position());
            std::string script =
                "at 0 down " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
            engine::Vector2 at{s.x, s.y};
            const engine::Vector2 dir = glm::normalize(px);
            double t = 0;
            auto move = [&](engine::Vector2 d) {
                at += d;
                t += tw.dt();
                script += "at " + std::to_string(t) + " drag " + std::to_string(at.x) + " " +
                          std::to_string(at.y) + "\n";
            };
            // Past the drag threshold first, then the moves that count, a frame each.
            move(dir * 12.f);
            move(-dir * 12.f);
            const int steps = std::max(1, static_cast<int>(glm::length(px) / 15.f) + 1);
            for (int i = 0; i < steps; ++i) move(px / static_cast<float>(steps));
            script += "at " + std::to_string(t + tw.dt()) + " up " + std::to_string(at.x) + " " +
                      std::to_string(at.y) + "\n";
            Play(script, t + 3 * tw.dt());
        }
    }
    engine::Vector3 ZoneOf(const std::string& part) {
        return Level()->transform()->Find("Room/Closet/" + part + "Zone")->position();
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    int startIndex = -1;
};

TEST_F(FitInTheClosetMainSceneTest, EveryLimbDraggedIntoItsZoneWins) {
    WaitForPlay();
    const int before = Managers::GameDataManager::CurrentLevel();
    EXPECT_EQ(before, startIndex);
    auto& limbs = Level()->PlayboyBehaviour->Limbs();
    for (size_t i = 0; i < 5; ++i) {
        DragLimb(limbs[i].get(), ZoneOf(kLimbNames[i]));
        tw.StepFrames(10);
    }
    ASSERT_TRUE(Level()->IsFinished) << "not every limb fitted";
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 10));
    EXPECT_FALSE(PopupOpen(PopupTypes::SecondChanceRetryPopup));
    ASSERT_TRUE(StepUntil([&] { return Managers::GameDataManager::CurrentLevel() > before; }, 10));
}

TEST_F(FitInTheClosetMainSceneTest, WaitingOutTheClockLosesAndTheAdDeclinedMovesOn) {
    WaitForPlay();
    const int before = Managers::GameDataManager::CurrentLevel();
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 15));
    tw.StepSeconds(0.6);
    Tap("NoThanksButton");
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 3));
    ASSERT_TRUE(StepUntil([&] { return Managers::GameDataManager::CurrentLevel() > before; }, 10));
}

}  // namespace
}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
