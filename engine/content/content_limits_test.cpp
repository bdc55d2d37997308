// Content past the loader's limits: deep trees, deep JSON, managers that must be unique, a
// folder without content. Each is a clear content error, never a crash or a hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/object_builder.h"
#include "engine/content/registry.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace content_limits_test {
using namespace engine;
namespace fs = std::filesystem;

// The repeated component of the duplicate test. A load keeps its first copy and reports each
// further one as an error.
class ClSoleManager : public Script {
    ENGINE_COMPONENT(ClSoleManager)
public:
    static constexpr bool kUnique = true;
    void Awake() override { ++awakes; }
    // Shared by all instances and not tied to a world, so a test must zero it before the load it
    // wants to count.
    static inline int awakes = 0;
};
ENGINE_REGISTER_COMPONENT(ClSoleManager);

// Built from this source's own path, so the fixtures are found whatever the working directory is.
// The source tree must still be there at run time.
std::string Fixtures() {
    return (fs::path(__FILE__).parent_path() / "testdata_faults").string();
}

// Counts the steps down the chain of first children, not the objects: a lone object gives 0 and a
// chain of 256 gives 255, so callers add 1. `go` must not be null.
int Depth(GameObject* go) {
    int depth = 0;
    for (Transform* t = go->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
    return depth;
}

// `levels` objects, each the only child of the one before.
std::string Chain(int levels) {
    // Each level opens an object and its children array, two levels of JSON. Chain(2) gives N, N
    // and a Leaf: three objects, five levels of JSON.
    std::string json;
    for (int i = 0; i < levels; ++i) json += R"({"name": "N", "children": [)";
    json += R"({"name": "Leaf"})";
    for (int i = 0; i < levels; ++i) json += "]}";
    return json;
}

class ContentLimits : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so it needs a writable buffer that is read
        // back afterwards.
        std::string tmpl = (fs::temp_directory_path() / "content-limits-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ / "content");
        Content::SetRoot((dir_ / "content").string());
        // Cached templates outlive a test and are looked up by path, so one left by an earlier
        // test could answer for a file written here.
        Content::ClearCache();
    }
    void TearDown() override {
        Content::ClearCache();
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of the teardown.
        fs::remove_all(dir_, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir_ / "content" / rel).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load reads it.
        std::ofstream(dir_ / "content" / rel) << text;
    }
    int Errors(const std::string& containing) {
        int n = 0;
        // The comparison is a bool, so each matching line adds 1 and others add 0.
        for (auto& l : w.log().Lines())
            n += l.level == LogLevel::Error && l.text.find(containing) != std::string::npos;
        return n;
    }

    engine::testing::TestWorld w;
    fs::path dir_;
};

TEST_F(ContentLimits, DeepNestingFixtureIsAContentErrorWithFileAndPath) {
    auto problems = Content::Check(Fixtures());
    std::string deep;
    for (auto& p : problems)
        if (p.find("deep_nesting.json") != std::string::npos) deep = p;
    ASSERT_FALSE(deep.empty()) << ::testing::PrintToString(problems);
    // Top and 255 levels under it are built; the next level is where it stops.
    std::string path = "/Top";
    // Adds 255 names to Top, 256 in all. The path follows kMaxObjectDepth but the message below
    // spells out 256, so a new limit means editing both.
    for (int i = 1; i < ObjectBuilder::kMaxObjectDepth; ++i) path += "/N";
    EXPECT_NE(deep.find("scenes/deep_nesting.json: " + path +
                        ": objects nest deeper than 256 levels"),
              std::string::npos)
        << deep;
}

TEST_F(ContentLimits, ATreeDeeperThanTheLimitBuildsItsFirst256Levels) {
    engine::testing::ExpectError expected("content/templates/deep.json: ");
    // 400 levels make about 800 levels of JSON, under the 1024 allowed, so the object limit is the
    // one that is hit.
    Write("templates/deep.json", R"({"template": )" + Chain(400) + "}");
    GameObject* go = Content::Instantiate(TemplateRef{"templates/deep.json"});
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(Depth(go) + 1, ObjectBuilder::kMaxObjectDepth);
    // The cut is reported once, not once for each of the 145 objects left out of 401.
    EXPECT_EQ(Errors("objects nest deeper than 256 levels"), 1);
    // The deepest object built is placed through its whole chain of parents.
    Transform* t = go->transform();
    while (t->childCount() > 0) t = t->GetChild(0);
    EXPECT_EQ(t->position(), Vector3(0, 0, 0));
    w.StepFrame();
}

TEST_F(ContentLimits, FifteenThousandNestedChildrenAreRefusedWithTheirPath) {
    engine::testing::ExpectError expected("nested deeper than 1024 levels of JSON");
    // Comes to 30002 levels of JSON, so the file is refused whole and nothing is built, unlike the
    // 256 objects kept above.
    Write("templates/deeper.json", R"({"template": )" + Chain(15000) + "}");
    EXPECT_EQ(Content::Instantiate(TemplateRef{"templates/deeper.json"}), nullptr);
    // The long path is shortened to its first and last four names with a count between them. The
    // two ends are matched apart, leaving the count open.
    EXPECT_GE(Errors("templates/deeper.json: /N/N/N/N/...("), 1);
    EXPECT_GE(Errors("more).../N/N/N/N: nested deeper than 1024 levels of JSON"), 1);
}

TEST_F(ContentLimits, JsonDeeperThanTheLimitIsRefusedBeforeItIsParsed) {
    engine::testing::ExpectError expected("nested deeper than 1024 levels of JSON");
    // The name stands before the arrays in the text, which is how the message can already say /A
    // when the nesting goes too deep.
    Write("templates/arrays.json",
          R"({"template": {"name": "A", "tag": )" + std::string(50000, '[') +
              std::string(50000, ']') + "}}");
    EXPECT_EQ(Content::Instantiate(TemplateRef{"templates/arrays.json"}), nullptr);
    EXPECT_GE(Errors("templates/arrays.json: /A: nested deeper than 1024 levels of JSON"), 1);
}

TEST_F(ContentLimits, ASecondUniqueManagerIsAnErrorAndLeftOut) {
    engine::testing::ExpectError expected("a second ClSoleManager in this load");
    std::string objects;
    // Objects M0 to M999, each with its own copy of the manager: one is kept and 999 are refused.
    for (int i = 0; i < 1000; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "M)" + std::to_string(i) +
                   R"(", "components": [{"type": "ClSoleManager"}]})";
    Write("scenes/many.json", R"({"scene": "Many", "objects": [)" + objects + "]}");
    ClSoleManager::awakes = 0;
    ASSERT_TRUE(Content::LoadSceneFile("scenes/many.json"));
    EXPECT_EQ(ClSoleManager::awakes, 1);
    EXPECT_EQ(Errors("[ClSoleManager]: a second ClSoleManager in this load"), 999);

    // The check loads the same scene again and must also find 999, not 1000: the copy already
    // living in this test's world doesn't count against it.
    auto problems = Content::Check((dir_ / "content").string());
    int seconds = 0;
    for (auto& p : problems) seconds += p.find("a second ClSoleManager") != std::string::npos;
    EXPECT_EQ(seconds, 999);
}

TEST_F(ContentLimits, AFolderWithoutContentSaysSo) {
    // Neither an empty scenes folder nor a text file counts as content, so the folder itself is
    // the single problem.
    fs::create_directories(dir_ / "empty" / "scenes");
    std::ofstream(dir_ / "empty" / "notes.txt") << "no json here";
    auto problems = Content::Check((dir_ / "empty").string());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no content"), std::string::npos) << problems[0];
}

}  // namespace content_limits_test
