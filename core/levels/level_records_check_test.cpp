// The content check on scenes that would break the game at start: a second game manager, and a
// level record whose kind no minigame template in the scene's list is authored as.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/testing/test_world.h"

namespace {

namespace fs = std::filesystem;

// Beside this file; found from the content folder, which is at the checkout's top.
std::string Fixtures() {
    fs::path content = fs::path(engine::Content::root()).lexically_normal();
    if (content.filename().empty()) content = content.parent_path();
    return (content.parent_path() / "core/levels/testdata_faults").string();
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
    for (auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

TEST(LevelRecordsCheck, FixtureReportsTheMissingKindAndTheExtraManagers) {
    engine::testing::TestWorld w;
    auto problems = engine::Content::Check(Fixtures());
    const std::string p = ::testing::PrintToString(problems);
    EXPECT_TRUE(Has(problems,
                    "scenes/main.json: /GameManager [GameManager].LevelManagerLevelList.Levels[1] "
                    "(Xa): kind IDFather has no template in MiniGamesPrefabList"))
        << p;
    EXPECT_FALSE(Has(problems, "Levels[0]")) << p;
    EXPECT_TRUE(Has(problems, "scenes/main.json: /GameManager (2) [GameManager]: a second "
                              "GameManager in this load"))
        << p;
    EXPECT_TRUE(Has(problems, "/GameManager (3) [GameManager]: a second GameManager")) << p;
}

TEST(LevelRecordsCheck, ShippedContentHasATemplateForEveryLevelKind) {
    engine::testing::TestWorld w;
    auto problems = engine::Content::Check(engine::Content::root());
    EXPECT_FALSE(Has(problems, "has no template in MiniGamesPrefabList"))
        << ::testing::PrintToString(problems);
}

}  // namespace
