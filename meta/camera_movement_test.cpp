/*
 * Runs ChangeSize on a real camera in a test world and samples the size during the tween and after
 * it, for three tile counts.
 */
#include "meta/camera_movement.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/test_world.h"

namespace {

struct SizeCase {
    float tiles;
    float size;
};

class CameraMovementTest : public ::testing::TestWithParam<SizeCase> {};

// A 9:16 portrait screen: 4 tiles is t = 0.45, 9 tiles is past the full size.
TEST_P(CameraMovementTest, TweensTheSizeInAFifthOfASecond) {
    engine::testing::TestWorld tw;
    engine::Screen::SetSize(450, 800);
    auto* camera = tw.MakeWith<engine::Camera>("BoardCamera");
    camera->orthographic = true;
    // Differs from every expected size, so the checks midway can tell a moving camera from one
    // that stayed or jumped.
    camera->orthographicSize = 9.f;
    auto* movement = camera->gameObject()->AddComponent<CameraMovement>();
    movement->ChangeSize(GetParam().tiles);
    tw.StepSeconds(0.1);
    EXPECT_NE(camera->orthographicSize, 9.f) << "on its way";
    EXPECT_NE(camera->orthographicSize, GetParam().size);
    // 0.25 seconds in total, past the tween's 0.2.
    tw.StepSeconds(0.15);
    EXPECT_NEAR(camera->orthographicSize, GetParam().size, 1e-4f);
}

// A value between the bounds, one clamped from 1.0125 to 1, and the lower bound.
INSTANTIATE_TEST_SUITE_P(Tiles, CameraMovementTest,
                         ::testing::Values(SizeCase{4, 10.6f}, SizeCase{9, 15.f},
                                           SizeCase{0, 7.f}));

}  // namespace
