// HospitalEscape in the shipped main scene, through scripted strokes.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/ui/ui_types.h"
#include "engine/backend/input_replay.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/testing/pointer.h"
#include "engine/ui/image.h"
#include "minigames/hospitalescape/hospital_escape_escaper_character_behaviour.h"
#include "minigames/hospitalescape/hospital_escape_input_manager.h"
#include "minigames/hospitalescape/hospital_escape_level_manager.h"
#include "minigames/hospitalescape/hospital_escape_minigame_manager.h"
#include "minigames/hospitalescape/hospital_escape_path_drawer.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

// The authored pen's step: floor units per pixel of drag (it follows fully each frame at 60 Hz).
constexpr float kUnitsPerPixel = 0.0137f;
// Upper limit on how far the pen is asked to move in one frame. At 60 frames a second this is 3
// floor units a second, or about 3.65 pixels of drag per frame.
constexpr float kUnitsPerFrame = 0.05f;

// One finger down, dragged so that the pen passes the floor points (x, z) in turn, then up.
std::string StrokeScript(engine::Vector2 pen, const std::vector<engine::Vector2>& points,
                         bool lift = true) {
    // The script is built from relative movement: the finger's starting pixel is only an origin,
    // and each floor distance is added to it as a pixel distance. One drag line is written per 60
    // Hz frame.
    std::ostringstream s;
    const double dt = 1.0 / 60;
    double t = 0;
    engine::Vector2 finger{225, 300};
    s << "at " << t << " down " << finger.x << " " << finger.y << "\n";
    for (const auto& p : points) {
        const engine::Vector2 d = p - pen;
        // Rounding up keeps each step within kUnitsPerFrame. From (-0.4, 2.6) to (0, 4.6) is about
        // 2.04 units, which gives 40.8 and so 41 steps. The minimum of 1 covers a point equal to
        // the pen's position, where zero steps would skip its drag line.
        const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(d) / kUnitsPerFrame)));
        for (int i = 0; i < steps; ++i) {
            t += dt;
            finger += d / (kUnitsPerPixel * static_cast<float>(steps));
            s << "at " << t << " drag " << finger.x << " " << finger.y << "\n";
        }
        // The next segment is measured from this point, on the assumption that the pen has
        // followed the finger all the way.
        pen = p;
    }
    // The lift comes one frame after the last drag, so that drag still gets a frame of its own.
    // Without lift the script ends with the finger held down.
    if (lift) s << "at " << t + dt << " up " << finger.x << " " << finger.y << "\n";
    return s.str();
}

class HospitalEscapeMainSceneTest : public ::testing::Test {
protected:
    // Input is off during the camera intro, so a stroke sent earlier would be lost; the wait ends
    // when the input image is enabled. The starting index is kept so that tests can check that the
    // saved level has moved past it.
    void SetUp() override {
        ASSERT_TRUE(play.StartAt(Code())) << Code() << " did not start";
        ASSERT_NE(Game(), nullptr);
        index = play.LevelIndex();
        ASSERT_TRUE(play.StepUntil([&] { return InputOn(); }, 4)) << "the camera intro did not end";
    }
    virtual const char* Code() const { return "Ua"; }
    // Looked up afresh on each call, because a restart replaces the game object; a pointer kept
    // across a restart is good only for comparing.
    HospitalEscapeMinigameManager* Game() {
        return dynamic_cast<HospitalEscapeMinigameManager*>(play.Game());
    }
    HospitalEscapeLevelManager* Level() { return Game() ? Game()->CurrentLevel() : nullptr; }
    HospitalEscape_EscaperCharacterBehaviour* Escaper() {
        return Level() ? Level()->EscaperBehaviour.get() : nullptr;
    }
    bool InputOn() {
        auto* input = Game() ? Game()->InputManager() : nullptr;
        auto* image = input ? input->GetComponent<engine::Image>() : nullptr;
        return image && image->enabled();
    }
    HospitalEscapePathDrawer* Pen() {
        auto* stage = Level() ? Level()->CurrentStage() : nullptr;
        return stage ? stage->PathDrawer.get() : nullptr;
    }
    // The pen moves over the floor plane, so its local x and z become the two coordinates of a
    // stroke point. Needs a current stage with a pen, as the result of Pen() is used without a
    // check.
    engine::Vector2 PenAt() {
        const engine::Vector3 p = Pen()->transform()->localPosition();
        return {p.x, p.z};
    }
    void Stroke(const std::vector<engine::Vector2>& points, bool lift = true) {
        play.Play(StrokeScript(PenAt(), points, lift));
    }
    // Key on the way, then the door.
    void WinStageZero() {
        Stroke({{-0.6f, -2.5f},
                {-1.5f, -1.3f},
                {-1.5f, 0.f},
                {-1.5f, 1.2f},
                {-0.4f, 2.6f},
                {0.f, 4.6f}});
    }
    void WinStageOne() {
        Stroke(
            {{0.9f, 8.2f}, {1.6f, 9.8f}, {1.6f, 11.f}, {1.6f, 12.f}, {0.3f, 13.6f}, {0.f, 15.6f}});
    }
    // The level's index runs one ahead, so stage 0 is ready when it reads 1. The pen must also be
    // enabled and the escaper done walking, otherwise the next stroke would start too early.
    bool StageReady(int stageIndex) {
        return Level() && Level()->CurrentIndexOfStage() == stageIndex + 1 && Pen() &&
               Pen()->_enable && !Escaper()->Traversing;
    }

    // The order matters: play is built from tw, so the world has to be declared first, which also
    // makes it the last to be destroyed.
    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
};

// Follows the whole winning path in the order of its states: walking, unlocking, the next stage,
// escaped, then the end popup. Each wait has its own time limit, so a failure shows which step
// stalled.
TEST_F(HospitalEscapeMainSceneTest, KeyThenDoorOnBothStagesWins) {
    WinStageZero();
    ASSERT_TRUE(Escaper()->Traversing) << "the door did not start the walk; pen at " << PenAt().x
                                       << ", " << PenAt().y << ", nodes " << Pen()->Path->size();
    ASSERT_TRUE(play.StepUntil([&] { return Escaper()->Unlocking; }, 6))
        << "he did not reach the door";
    EXPECT_TRUE(Escaper()->HasKey) << "the key on the way was not picked up";
    ASSERT_TRUE(play.StepUntil([&] { return StageReady(1); }, 8)) << "stage 1 did not start";
    // A key opens only the door of its own stage; the escaper must start the next one without it.
    EXPECT_FALSE(Escaper()->HasKey);
    WinStageOne();
    ASSERT_TRUE(play.StepUntil([&] { return Escaper()->IsEscaped; }, 8));
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_GT(play.SavedLevel(), index);
}

// The finger is never lifted here, so the walk into the radar has to end in a catch while the
// stroke is still held.
TEST_F(HospitalEscapeMainSceneTest, AStrokeIntoARadarLosesAndDecliningTheSecondChanceMovesOn) {
    // Up the right side into the patrolling guard's radar.
    Stroke({{1.2f, -1.8f}, {1.4f, 0.6f}, {1.4f, 2.4f}}, false);
    ASSERT_TRUE(play.StepUntil([&] { return Escaper()->IsCaught; }, 6)) << "no catch";
    // Drawing slows the game, and no lift has come to end that, so the catch itself must have put
    // the speed back.
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    ASSERT_TRUE(
        play.StepUntil([&] { return play.PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 3));
    tw.StepSeconds(0.6);
    play.Tap("NoThanksButton");
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_GT(play.SavedLevel(), index);
}

TEST_F(HospitalEscapeMainSceneTest, ARestartMidStrokeLeavesTheGameAtNormalSpeed) {
    HospitalEscapeMinigameManager* before = Game();
    Stroke({{-0.6f, -2.5f}, {-1.0f, -2.0f}}, false);  // the finger stays down
    // Confirms that the stroke really slows the game; without this the later checks for normal
    // speed would prove nothing.
    ASSERT_EQ(engine::Time::timeScale(), 0.2f);
    engine::GameObject* restart = engine::FindByNameOrPath(tw.world(), "RestartButton");
    ASSERT_NE(restart, nullptr);
    // Pointer 0 is still holding the stroke, so the button is tapped with pointer 1.
    ASSERT_TRUE(engine::testing::TapOn(tw, restart, 1));
    ASSERT_TRUE(play.StepUntil([&] { return Game() && Game() != before; }, 5)) << "no restart";
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // The old stroke's finger comes up only now, in the new game. Neither that late lift nor the
    // second that follows may change the speed.
    engine::testing::Release(tw, 0);
    tw.StepSeconds(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

// Runs the same set-up on another level: SetUp asks for Code() through the virtual call, so
// overriding it is enough.
class HospitalEscapeUbMainSceneTest : public HospitalEscapeMainSceneTest {
protected:
    const char* Code() const override { return "Ub"; }
};

// The nurse outfit past the key, then through the door holder's radar.
TEST_F(HospitalEscapeUbMainSceneTest, TheNurseOutfitWalksPastTheDoorHolder) {
    ASSERT_TRUE(play.StepUntil([&] { return StageReady(0); }, 2));
    // This stroke stops short of the door. The escaper has to finish this walk and change outfit
    // before the second stroke, which starts from wherever the pen then is.
    Stroke({{-0.8f, -2.6f}, {-1.6f, -1.4f}, {-1.6f, -0.3f}, {-1.6f, 0.4f}});
    ASSERT_TRUE(
        play.StepUntil([&] { return Escaper()->Outfit == Outfit::Nurse && StageReady(0); }, 6))
        << "no nurse outfit";
    EXPECT_TRUE(Escaper()->HasKey);
    Stroke({{-1.2f, 1.4f}, {0.3f, 2.4f}, {0.f, 4.6f}});
    ASSERT_TRUE(play.StepUntil([&] { return StageReady(1); }, 8)) << "the door did not open";
    EXPECT_FALSE(Escaper()->IsCaught);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
