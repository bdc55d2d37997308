#pragma once
// A world whose scenes are the services' boot scene (content/scenes/boot.json, "boot") and stand-in
// main scenes, for tests of the start-up and hand-over. The game can be stood in for by a
// minigame host whose start a test raises.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/testing/test_world.h"

namespace services::testing {

class BootFixture : public ::testing::Test {
protected:
    BootFixture();
    ~BootFixture() override;

    // Loads "boot" and runs the frame that builds it.
    void LoadBoot();
    // Registers a stand-in "Managers.MiniGameSystemManager" with "MiniGameStarted"; removed at the
    // end.
    void StandInMiniGameHost();
    void RaiseMiniGameStarted(int kind = 0);
    // Steps frames, letting the stand-ins' worker answers in after each, until "main" has been
    // built or `maxFrames` have passed; the frames stepped.
    int StepUntilMainBuilt(int maxFrames = 600);

    engine::testing::TestWorld world;
    int mainBuilds = 0;
    // Runs while "main" is built, in the fresh main scene.
    std::function<void()> buildMain;

private:
    bool ownsHost_ = false;
};

}  // namespace services::testing
