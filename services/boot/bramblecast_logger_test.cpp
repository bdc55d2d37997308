/*
 * Checks the logger's levels, its formatting and the build switch for informational lines. The
 * tests capture the engine log and compare level and text, or call Fill and Line directly where
 * only the text matters.
 */
#include "services/boot/bramblecast_logger.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/testing/expect_error.h"

namespace {

TEST(BramblecastLoggerTest, LabelledErrorsAreInformationalAndPlainErrorsAreErrors) {
    engine::LogCapture log;
    {
        // The expectation covers just the unlabelled call; the labelled one after the block is
        // written as information and needs none.
        engine::testing::ExpectError expected("Bramblecast -> ECPM Fetching is failed!");
        BramblecastLogger::LogError("ECPM Fetching is failed!");
    }
    BramblecastLogger::LogError("AdRequestFillData", "Line item name format is wrong!!");
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[0].text, "Bramblecast -> ECPM Fetching is failed!");
    EXPECT_EQ(lines[1].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[1].text, "Bramblecast - AdRequestFillData -> Line item name format is wrong!!");
}

TEST(BramblecastLoggerTest, FormatsFillNumberedPlaceholdersInOrder) {
    engine::LogCapture log;
    // {0} appears twice and is filled both times, since placeholders pick arguments by index and
    // don't use them up.
    BramblecastLogger::LogErrorFormat("FirebaseManager", "status {0} after {1} s, again {0}",
                                      {"Missing", "10"});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text,
              "Bramblecast - FirebaseManager -> status Missing after 10 s, again Missing");
    // Escaped braces, a placeholder past the arguments and an empty message never throw.
    EXPECT_EQ(BramblecastLogger::Fill("{{{0}}} {1} {x}", {"a"}), "{a} {1} {x}");
    EXPECT_EQ(BramblecastLogger::Line("", ""), "Bramblecast -  -> ");
}

TEST(BramblecastLoggerTest, InformationalLinesAreCompiledOutWithoutTheSwitch) {
    engine::LogCapture log;
    int evaluated = 0;
    // Counts its own calls, which tells whether the macros evaluate their arguments: 2 with the
    // switch, one for each macro, and 0 without it, when the argument text is dropped before
    // compilation.
    auto message = [&] {
        ++evaluated;
        return std::string("attributes");
    };
    BC_LOG(message());
    BC_LOG_FORMAT("x {0}", {message()});
#ifdef VX_BC_LOGS
    EXPECT_EQ(evaluated, 2);
    EXPECT_TRUE(log.Contains("Bramblecast -> attributes"));
#else
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(log.Lines().empty());
#endif
    (void)message;
}

}  // namespace
