// The main of every test program: GoogleTest's own, with the error watch installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/expect_error.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    engine::testing::InstallErrorWatch();
    return RUN_ALL_TESTS();
}
