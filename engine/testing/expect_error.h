#pragma once
// An error line is a test failure unless the test said it would come. Every test program runs
// each test under an ErrorWatch (engine/testing/test_main.cpp); a test that provokes an error on
// purpose declares it with an ExpectError in scope:
//
//     ExpectError expected("Operation \"Jump\" not found");
//     binding.Invoke();
//
// Any error line containing the text while the ExpectError lives is taken as expected; if none
// came by the end of its scope, that is a failure too. Other levels (warning, info) are not held
// to this. Lines written from any thread count for the watch that is current when they arrive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

class ExpectError;

// Collects the error lines written while it is the innermost live watch. Watches nest: a test
// may make its own to look at a verdict without failing itself, since the lines it takes never
// reach the program's watch.
class ErrorWatch {
public:
    ErrorWatch();
    ~ErrorWatch();
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;

    // One sentence per problem so far: an unexpected line (with how many times it came) or an
    // expectation whose line never came. Empty means the test kept to what it declared.
    std::vector<std::string> Verdict() const;

    struct State;  // kept in expect_error.cpp

private:
    std::shared_ptr<State> state_;
};

class ExpectError {
public:
    explicit ExpectError(std::string text);
    ~ExpectError();
    ExpectError(const ExpectError&) = delete;
    ExpectError& operator=(const ExpectError&) = delete;

    // How many lines this expectation has taken so far.
    int seen() const;

    struct Slot;  // kept in expect_error.cpp

private:
    std::shared_ptr<Slot> slot_;
};

// Runs each test under a fresh ErrorWatch and fails it with the watch's verdict. Defined with the
// test programs' main (engine/testing/test_main.cpp), which every test program links.
class ErrorWatchListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    std::unique_ptr<ErrorWatch> watch_;
};

// Appends an ErrorWatchListener to GoogleTest's listeners; the test programs' main calls it.
void InstallErrorWatch();

}  // namespace engine::testing
