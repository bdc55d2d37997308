/*
 * Tests the display helpers against a test world whose frame time is set by hand. The resolution
 * optimizer's tests raise level events, step an exact number of frames and then compare the
 * measured ratio with the render size. The remaining tests cover camera framing by screen size,
 * photo capture, screen-to-plane projection, the debug labels and the score trigger. The world is
 * created before the objects made in it, and screen size is set before components that read it on
 * start.
 */
#include <gtest/gtest.h>

#include <any>

#include "core/display/fps_display.h"
#include "core/display/input_position_util.h"
#include "core/display/resolution_optimizer.h"
#include "core/display/screen_ratio_fixer.h"
#include "core/display/snap_shot.h"
#include "core/display/test_manager.h"
#include "core/levels/level_manager.h"
#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"
#include "core/ui/testing/ui_test_kit.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "engine/ui/image.h"

namespace {

using Managers::LevelManager;
using Utilities::ResolutionOptimizer;

// Levels are driven by raising the level manager's events; the frame rate is the test clock's.
class ResolutionOptimizerTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    ResolutionOptimizer* optimizer = nullptr;

    // The screen size has to be set before the optimizer starts, because its Start stores that
    // size as the base for all ratios. The closing frame runs Start, which also switches the
    // component off, so each test begins with an idle optimizer.
    void SetUp() override {
        engine::Screen::SetSize(450, 800);
        // A new resolution moves the floating-item overlays, as in the main scene.
        auto* camera = tw.MakeWith<engine::Camera>("OverlayCamera");
        auto* parent = tw.Make("Floating3DItemOverlayUIsHandlerParent");
        auto* handler = parent->AddComponent<UI::Overlays::Floating3DItemOverlayUIsHandler>();
        // The first map ties field names to keys and the second ties those keys to objects.
        UI::Testing::Author(handler, {{"_camera", "camera"}, {"_overlaysParent", "parent"}},
                            {{"camera", camera}, {"parent", parent}});
        handler->Initialize();
        optimizer = tw.MakeWith<ResolutionOptimizer>("ResolutionOptimizer");
        tw.StepFrame();
    }
    void PlayLevel(double fps, double seconds) {
        tw.set_dt(1.0 / fps);
        LevelManager::LevelSessionStarted.Raise();
        tw.StepSeconds(seconds);
        LevelManager::LevelSessionCompleted.Raise(Managers::MiniGameResult{});
    }
};

TEST_F(ResolutionOptimizerTest, NothingIsMeasuredOutsideLevels) {
    EXPECT_FALSE(optimizer->enabled());
    tw.set_dt(1.0 / 30);
    // Three seconds would be enough for at least two windows to close if the component were
    // running.
    tw.StepSeconds(3);
    EXPECT_EQ(ResolutionOptimizer::AverageRatio(), 0.f);
    EXPECT_EQ(engine::Screen::renderWidth(), 450);
}

TEST_F(ResolutionOptimizerTest, ThirtyFpsHalvesTheFirstLevelAfterItsDelay) {
    tw.set_dt(1.0 / 30);
    LevelManager::LevelSessionStarted.Raise();
    EXPECT_TRUE(optimizer->enabled());
    // The first window closes just after one second and the second needs another full second, so
    // exactly one window has been measured here.
    tw.StepSeconds(1.2);
    EXPECT_NEAR(optimizer->frameRate(), 30.f, 0.01f);
    // 30 fps times the ratio in force, 1, over the target of 60 gives 0.5.
    EXPECT_NEAR(ResolutionOptimizer::AverageRatio(), 0.5f, 1e-4f);
    EXPECT_EQ(engine::Screen::renderWidth(), 450);  // applied only after 1.5 s
    // 1.2 + 0.4 = 1.6 s passes the delay of 1.5 s but comes before the second window closes, so
    // the ratio applied is that of the first window.
    tw.StepSeconds(0.4);
    EXPECT_NEAR(ResolutionOptimizer::CurrentSetRatio(), 0.5f, 1e-4f);
    EXPECT_EQ(engine::Screen::renderWidth(), 225);
    EXPECT_EQ(engine::Screen::renderHeight(), 400);
    LevelManager::LevelSessionCompleted.Raise(Managers::MiniGameResult{});
    EXPECT_FALSE(optimizer->enabled());
}

// Frame times of 1/32, 1/64 and 1/128 s add up exactly: a window closes after 33, 65 or 129
// frames with a mean rate of 32, 64 or 128.
class ResolutionWindowsTest : public ResolutionOptimizerTest {
protected:
    // The first level ends before its delayed apply, which then has nothing to apply; later
    // levels apply at their start.
    void SkipFirstLevel() {
        LevelManager::LevelSessionStarted.Raise();
        LevelManager::LevelSessionCompleted.Raise(Managers::MiniGameResult{});
        // Two seconds outlast the delay of 1.5 s. The pending apply is used up here and cannot
        // change the ratio in the middle of a later window.
        tw.StepSeconds(2);
        // This start applies at once, but the average is still 0, so the ratio stays 1 and
        // measuring simply begins.
        LevelManager::LevelSessionStarted.Raise();
    }
    void Window(int fps) {
        tw.set_dt(1.0 / fps);
        // The extra frame is needed because a window closes only when its time exceeds one second:
        // 32 frames of 1/32 s make exactly 1, and the 33rd goes past it.
        tw.StepFrames(fps + 1);
    }
    // No frame passes between the two events. The new ratio is applied inside the second one, so
    // tests can check it right after this call.
    void NextLevel() {
        LevelManager::LevelSessionCompleted.Raise(Managers::MiniGameResult{});
        LevelManager::LevelSessionStarted.Raise();
    }
};

TEST_F(ResolutionWindowsTest, TheNextLevelAppliesTheMeanOfTheWindows) {
    SkipFirstLevel();
    Window(32);   // 32 / 60
    Window(64);   // 64 / 60
    Window(32);   // 32 / 60
    EXPECT_EQ(optimizer->averagedWindows(), 3);
    const float mean = (32.f + 64.f + 32.f) / 3.f / 60.f;
    // The running average goes 0.533, then 0.8, then 0.711, the same as the plain mean of the
    // three windows.
    EXPECT_NEAR(ResolutionOptimizer::AverageRatio(), mean, 1e-5f);
    NextLevel();
    EXPECT_NEAR(ResolutionOptimizer::CurrentSetRatio(), mean, 1e-5f);
    EXPECT_EQ(engine::Screen::renderWidth(), static_cast<int>(mean * 450.f));
    EXPECT_EQ(engine::Screen::renderHeight(), static_cast<int>(mean * 800.f));
    // Applying resets the window count, so the next window replaces the average instead of being
    // mixed into it.
    EXPECT_EQ(optimizer->averagedWindows(), 0);

    // Faster now, but the ratio never rises again.
    Window(64);
    // 64 fps at a ratio of 0.711 counts as about 0.759, which is above the ratio already set.
    EXPECT_GT(ResolutionOptimizer::AverageRatio(), mean);
    NextLevel();
    EXPECT_NEAR(optimizer->minSetRatio(), mean, 1e-5f);
    EXPECT_EQ(engine::Screen::renderWidth(), static_cast<int>(mean * 450.f));
}

TEST_F(ResolutionWindowsTest, AFastDeviceIsClampedToTheScreenAndItsRatioFeedsBack) {
    SkipFirstLevel();
    Window(128);  // ratio 128 / 60, more than the screen
    NextLevel();
    const float fast = 128.f / 60.f;
    // The stored ratio keeps its full value of about 2.133. Only the pixel size is capped at the
    // screen's.
    EXPECT_NEAR(ResolutionOptimizer::CurrentSetRatio(), fast, 1e-5f);
    EXPECT_EQ(engine::Screen::renderWidth(), 450);
    EXPECT_EQ(engine::Screen::renderHeight(), 800);

    // Rates are scaled by the ratio in force: 32 fps at 128/60 counts as 32 x 128 / 3600.
    Window(32);
    // 32 x 2.133 / 60 is about 1.138, so the picture still has the full screen size after the next
    // apply.
    const float slower = 32.f * fast / 60.f;
    EXPECT_NEAR(ResolutionOptimizer::AverageRatio(), slower, 1e-5f);
    NextLevel();
    EXPECT_EQ(engine::Screen::renderWidth(), 450);  // still above 1

    Window(32);
    // 32 x 1.138 / 60 is about 0.607. This is the first ratio below 1, and it gives 273 x 485
    // pixels.
    const float slowest = 32.f * slower / 60.f;
    NextLevel();
    EXPECT_NEAR(ResolutionOptimizer::CurrentSetRatio(), slowest, 1e-5f);
    EXPECT_EQ(engine::Screen::renderWidth(), static_cast<int>(slowest * 450.f));
    EXPECT_EQ(engine::Screen::renderHeight(), static_cast<int>(slowest * 800.f));
}

TEST_F(ResolutionWindowsTest, ASlowWindowCountsAsTheMinimumRatio) {
    SkipFirstLevel();
    Window(8);  // 8 / 60, raised to 0.5
    EXPECT_FLOAT_EQ(ResolutionOptimizer::AverageRatio(), 0.5f);
    // The floor applies to the ratio alone; the reported frame rate stays as measured.
    EXPECT_FLOAT_EQ(optimizer->frameRate(), 8.f);
}

TEST_F(ResolutionOptimizerTest, ApplyingBeforeAnyWindowLeavesTheResolutionAlone) {
    tw.set_dt(1.0 / 30);
    LevelManager::LevelSessionStarted.Raise();
    LevelManager::LevelSessionCompleted.Raise(Managers::MiniGameResult{});  // ended before one second passed
    // The optimizer is off during these two seconds, so no window is measured and the delayed
    // apply finds an average of 0.
    tw.StepSeconds(2);
    EXPECT_EQ(engine::Screen::renderWidth(), 450);
    EXPECT_EQ(engine::Screen::renderHeight(), 800);
    EXPECT_EQ(ResolutionOptimizer::CurrentSetRatio(), 1.f);
    EXPECT_TRUE(tw.log().Contains("no frame-rate window measured yet"));
}

// One screen to try, whether the iPad entry is in the table, and the camera position and field of
// view expected for it.
struct FixerCase {
    int width, height;
    bool withIpadConfig;
    engine::Vector3 position;
    float fov;
};
class ScreenRatioFixerTest : public ::testing::TestWithParam<FixerCase> {};

TEST_P(ScreenRatioFixerTest, FramesEachScreenClassWithItsConfiguration) {
    engine::testing::TestWorld tw;
    const auto& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    auto* camera = tw.MakeWith<engine::Camera>("Camera");
    auto* fixer = camera->gameObject()->AddComponent<ScreenRatioFixer>();
    using R = ScreenRatioFixer::IphoneAspectRatios;
    // The Default entry also serves screens that match no other entry.
    fixer->DeviceScreenConfigures = {{R::Default, {0, 5, -10}, 60},
                                     {R::IphoneXXsXrXsMax, {0, 6, -12}, 65}};
    if (c.withIpadConfig) fixer->DeviceScreenConfigures.push_back({R::AllIpads, {0, 4, -8}, 50});
    fixer->Run();
    EXPECT_EQ(camera->transform()->position(), c.position);
    EXPECT_EQ(camera->fieldOfView, c.fov);
}

// 1125 x 2436 and 828 x 1792 differ in size but must find the same entry. The last screen is an
// iPad's, but its table has no iPad entry, so it falls back to the default framing.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenRatioFixerTest,
    ::testing::Values(FixerCase{1080, 1920, true, {0, 5, -10}, 60},
                      FixerCase{1125, 2436, true, {0, 6, -12}, 65},
                      FixerCase{828, 1792, true, {0, 6, -12}, 65},
                      FixerCase{1668, 2234, true, {0, 4, -8}, 50},
                      FixerCase{1080, 2400, true, {0, 5, -10}, 60},    // not in the table
                      FixerCase{2048, 2732, false, {0, 5, -10}, 60}));  // no iPad configuration

TEST(SnapShotTest, PhotosFillTheImagesInTurnThenReplaceTheOldest) {
    engine::testing::TestWorld tw;
    auto* camera = tw.MakeWith<engine::Camera>("CaptureCamera");
    engine::RenderTexture target(64, 32);
    camera->set_targetTexture(&target);
    auto* go = tw.Make("Photos");
    std::vector<engine::Image*> images;
    for (int i = 0; i < 3; ++i)
        images.push_back(engine::GameObject::CreateWithRect("Photo", go->transform())
                             ->AddComponent<engine::Image>());
    // The object is switched off while the component is added and its fields are filled in, so it
    // becomes active with the camera and photos already set.
    go->SetActive(false);
    auto* snap = go->AddComponent<SnapShot>();
    UI::Testing::Author(snap, {{"_captureCamera", "camera"}, {"_photos", {"a", "b", "c"}}},
                        {{"camera", camera}, {"a", images[0]}, {"b", images[1]}, {"c", images[2]}});
    go->SetActive(true);

    std::vector<engine::Sprite*> shown;
    // Four captures go to three images, so the last one, i = 3, lands on image 0 again.
    for (int i = 0; i < 4; ++i) {
        snap->Capture();
        ASSERT_NE(snap->currentCapturedImage(), nullptr);
        // The photo takes its size from the camera's 64 x 32 target, not from the screen.
        EXPECT_EQ(snap->currentCapturedImage()->width(), 64);
        EXPECT_EQ(snap->currentCapturedImage()->height(), 32);
        shown.push_back(images[static_cast<size_t>(i % 3)]->sprite());
    }
    // The index counts captures and does not wrap at the number of images.
    EXPECT_EQ(snap->currentPhotoIndex(), 4);
    EXPECT_EQ(images[0]->sprite(), shown[3]);
    EXPECT_NE(shown[3], shown[0]);
    // The fourth capture must leave the other images as they were.
    EXPECT_EQ(images[1]->sprite(), shown[1]);
    EXPECT_EQ(images[0]->sprite()->pivot(), engine::Vector2(0, 0));
    // The target is a local declared after the world, so it is destroyed first. The camera must
    // let go of it before that.
    camera->set_targetTexture(nullptr);
}

// A camera at height 10 looking 45 degrees down the z axis sees the ground point (0, 0, 10) at
// the middle of the screen.
TEST(InputPositionUtilTest, RaysMeetTheirPlanesAndParallelRaysAreReported) {
    // Both expectations are declared before the world and so outlive it.
    engine::testing::ExpectError expected1("InputPositionUtil.ScreenToWorldPosition: no camera");
    engine::testing::ExpectError expected2(
        "InputPositionUtil.ScreenToWorldPosition: the ray does not meet the plane y = 0");
    engine::testing::TestWorld tw;
    engine::Screen::SetSize(450, 800);
    auto* camera = tw.MakeWith<engine::Camera>("Camera");
    camera->transform()->set_position({0, 10, 0});
    camera->transform()->set_rotation(engine::Quat::Euler({45, 0, 0}));
    const engine::Vector2 middle{225, 400};
    // From height 10 at 45 degrees the ray travels 10 / 0.7071, about 14.14, which moves it 10
    // down and 10 forward.
    const engine::Vector3 ground =
        Utilities::InputPositionUtil::ScreenToWorldPosition(middle, camera, 0.f);
    EXPECT_NEAR(ground.y, 0.f, 1e-3f);
    EXPECT_NEAR(ground.x, 0.f, 1e-3f);
    EXPECT_NEAR(ground.z, 10.f, 0.05f);
    // Reaching z = 4 takes 4 / 0.7071, about 5.66, along the same ray.
    const engine::Vector3 wall =
        Utilities::InputPositionUtil::ScreenToWorldPositionZ(middle, camera, 4.f);
    EXPECT_NEAR(wall.z, 4.f, 1e-3f);

    // Straight down and straight ahead: the ray runs along the plane's normal.
    camera->transform()->set_rotation(engine::Quat::Euler({90, 0, 0}));
    // Looking straight down, the ray has no horizontal part left and its sine counts as 1, so it
    // travels 10 - 2 = 8 to reach y = 2.
    EXPECT_NEAR(Utilities::InputPositionUtil::ScreenToWorldPosition(middle, camera, 2.f).y, 2.f,
                1e-3f);
    camera->transform()->set_rotation(engine::Quat::Euler({0, 0, 0}));
    EXPECT_NEAR(Utilities::InputPositionUtil::ScreenToWorldPositionZ(middle, camera, 7.f).z, 7.f,
                1e-3f);

    // Level with the horizon the ray never meets the ground.
    const engine::Ray ray = camera->ScreenPointToRay({225, 400, 0});
    const engine::Vector3 none =
        Utilities::InputPositionUtil::ScreenToWorldPosition(middle, camera, 0.f);
    EXPECT_TRUE(tw.log().Contains("does not meet the plane y = 0"));
    // With no meeting point the ray's origin comes back unchanged, which is why an exact
    // comparison works.
    EXPECT_EQ(none, ray.origin);
    EXPECT_EQ(Utilities::InputPositionUtil::ScreenToWorldPosition(middle, nullptr, 0.f),
              engine::Vector3(0, 0, 0));
}

TEST(DebugDisplaysTest, LabelsStackAndTheQualityDropsWhenSlowAfterEightSeconds) {
    engine::testing::TestWorld tw;
    engine::Screen::SetSize(450, 800);
    // 20 fps lies below the accepted 23, so the quality check has a reason to act.
    tw.set_dt(1.0 / 20);
    auto* fps = tw.MakeWith<Utilities::FPSDisplay>("FPS");
    tw.StepSeconds(2);
    const auto labels = fps->Labels();
    ASSERT_EQ(labels.size(), 4u);
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // label's beginning.
    EXPECT_EQ(labels[0].rfind("\n \n \n \n", 0), 0u);
    // After 40 frames the smoothed time is about 49.3 ms, not quite 50. The rate still rounds to
    // 20, so only that part is compared.
    EXPECT_NE(labels[0].find(" ms (20 fps)"), std::string::npos);
    EXPECT_EQ(labels[1], "\n \n \n \n \nRESOLUTION : 450 x 800 @ 60Hz");
    EXPECT_EQ(labels[3], "\n \n \n \n \n \n \n BUILD : 1.0  T1_32_2");
    EXPECT_EQ(Utilities::FPSDisplay::FontSize(), 16);
    // The quality must still be above the lowest level here, or the check after eight seconds
    // would prove nothing.
    EXPECT_NE(engine::QualitySettings::GetQualityLevel(), 0);
    // 2 + 6.5 = 8.5 s, just past the delay of 8 s.
    tw.StepSeconds(6.5);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);

    auto* name = tw.MakeWith<Utilities::GameNameGuiDisplay>("GameName");
    // No level session exists here, so the label ends after its heading.
    EXPECT_EQ(name->Label(), "\n \n \n \nGAME :  ");
}

TEST(DebugDisplaysTest, ScoreTriggerStopsCollidingAndPlaysCollected) {
    engine::testing::TestWorld tw;
    auto* go = tw.Make("Coin");
    auto* trigger = go->AddComponent<ScoreTrigger>();
    auto* animator = go->AddComponent<engine::testing::RecordingAnimator>();
    auto* collider = go->AddComponent<engine::BoxCollider>();
    trigger->Animator = animator;
    trigger->Collider = collider;
    trigger->Collect();
    EXPECT_FALSE(collider->enabled());
    // The whole list is compared, so a second or a different trigger would fail too.
    EXPECT_EQ(animator->Triggers(), std::vector<std::string>{"Collected"});
}

}  // namespace
