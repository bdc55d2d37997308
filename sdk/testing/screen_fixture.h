#pragma once
// A world for tests of the mediation stand-in's screens: a portrait screen, the stand-in's
// screens turned on, and under them the game's own screen, a button over all of it that counts
// the presses that reach it.
#include <gtest/gtest.h>

#include "engine/testing/test_world.h"

namespace sdk::testing {

class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture();

    engine::testing::TestWorld w;
    int gamePresses = 0;
};

}  // namespace sdk::testing
