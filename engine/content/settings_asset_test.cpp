/*
 * Writes small JSON records into a temporary content folder and reads them back through
 * SettingsAssets. The fixture makes the folder and points Content at it before a case writes its
 * files, so paths in the cases are relative to that folder. Gaps is the record they load, and its
 * defaults of 5 and "none" show which fields a file left untouched.
 */
#include "engine/content/settings_asset.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ExpectError;

struct Gaps {
    // Load hands this name to Read, so a file's "settings" value has to match it.
    static constexpr const char* kSettingsName = "TestGaps";
    int first = 5;
    std::string name = "none";
    void Reflect(Fields& f) {
        f.Field("first", first);
        f.Field("name", name);
    }
};
// Load works from kSettingsName alone; the registration is what lets Content::Check build a Gaps
// and test a file's fields against it.
ENGINE_REGISTER_SETTINGS(Gaps);

class SettingsAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Its own folder: the suite's cases run in parallel.
        std::string tmpl = (fs::path(::testing::TempDir()) / "settings-asset-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer, and tmpl holds the
        // real folder name only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // Write does not create folders, so any subfolder a case uses must be made here.
        fs::create_directories(dir_ / "RCDefault" / "more");
        Content::SetRoot(dir_.string());
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next line reads it.
        std::ofstream(dir_ / path) << text;
    }
    testing::TestWorld world;
    fs::path dir_;
};

TEST_F(SettingsAssetTest, RecordsAreReadThroughTheirFieldsAndFoundByFolder) {
    Write("RCDefault/b.json", R"({"settings": "TestGaps", "fields": {"first": 7, "name": "b"}})");
    Write("RCDefault/more/a.json", R"({"settings": "TestGaps", "fields": {"name": "a"}})");
    Write("RCDefault/other.json", R"({"settings": "SomethingElse"})");
    // Right type but outside the folder, while other.json is inside it with another type; Find
    // must leave out both.
    Write("elsewhere.json", R"({"settings": "TestGaps", "fields": {}})");

    // Order follows the whole path: "b.json" sorts before "more/a.json" because b comes before m.
    EXPECT_EQ(SettingsAssets::Find("RCDefault/", "TestGaps"),
              (std::vector<std::string>{"RCDefault/b.json", "RCDefault/more/a.json"}));
    auto all = SettingsAssets::LoadFolder<Gaps>("RCDefault/");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->first, 7);
    EXPECT_EQ(all[1]->first, 5) << "an unauthored field keeps its default";
    EXPECT_EQ(all[1]->name, "a");
    // Loaded once and kept.
    EXPECT_EQ(SettingsAssets::Load<Gaps>("RCDefault/b.json"), all[0]);
}

TEST_F(SettingsAssetTest, BadRecordsAreReportedWithFileAndFieldAndKeepTheirDefaults) {
    Write("bad.json", R"({"settings": "TestGaps", "fields": {"first": "x", "colour": 1}})");
    Write("wrong.json", R"({"settings": 3})");
    Write("unknown.json", R"({"settings": "Nope"})");
    {
        // An undeclared error line fails the test, so both are declared before the load that logs
        // them.
        ExpectError wrongKind("bad.json: [TestGaps].first: expected");
        ExpectError unknownField("bad.json: [TestGaps].colour: unknown field");
        // Bad fields do not fail the load: the record comes back with first still 5.
        auto gaps = SettingsAssets::Load<Gaps>("bad.json");
        ASSERT_NE(gaps, nullptr);
        EXPECT_EQ(gaps->first, 5);
    }
    {
        ExpectError notOne("wrong.json: not a TestGaps record");
        // Load returns before Keep when the read fails, so no record is cached for this path.
        EXPECT_EQ(SettingsAssets::Load<Gaps>("wrong.json"), nullptr);
    }
    // The content check finds the same, and the unknown type.
    auto problems = Content::Check(dir_.string());
    // Matches part of a message, since each problem may carry more text around it.
    auto has = [&](const std::string& text) {
        for (auto& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("[TestGaps].colour: unknown field"));
    EXPECT_TRUE(has("wrong.json: \"settings\" must name the record type"));
    EXPECT_TRUE(has("unknown.json: unknown settings type 'Nope'"));
}

}  // namespace
}  // namespace engine
