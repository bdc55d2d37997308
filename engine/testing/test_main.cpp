// The main of every test program: GoogleTest's own, with the error watch installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/expect_error.h"

// The listener lives here, in each program, rather than in the shared test kit: the kit would
// carry its own copy of GoogleTest's globals beside the program's.
namespace engine::testing {

void ErrorWatchListener::OnTestStart(const ::testing::TestInfo&) {
    watch_ = std::make_unique<ErrorWatch>();
}

void ErrorWatchListener::OnTestEnd(const ::testing::TestInfo& test) {
    if (!watch_) return;
    auto verdict = watch_->Verdict();
    watch_.reset();
    // Reported at the test's own line: the watch knows the test, not the line that logged.
    for (auto& problem : verdict) ADD_FAILURE_AT(test.file(), test.line()) << problem;
}

void InstallErrorWatch() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ErrorWatchListener);
}

}  // namespace engine::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    engine::testing::InstallErrorWatch();
    return RUN_ALL_TESTS();
}
