/*
 * Checks the service records through their public calls, first kept in memory and then written to
 * a folder. The fixture's test world supplies the frame count and clock that are stamped on each
 * line. Expected sequence numbers start at 1, so the tests rely on the records beginning empty.
 */
#include "sdk/records/service_records.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace {

using sdk::RecordJson;
using sdk::ServiceRecords;

class ServiceRecordsTest : public ::testing::Test {
protected:
    // A folder of its own: other runs of these tests may be going on at the same time.
    static std::filesystem::path FreshDir() {
        // mkdtemp fills in the X's in place, so the template has to be a writable string, and that
        // string then holds the folder's real name.
        std::string tmpl = (std::filesystem::path(::testing::TempDir()) / "records-XXXXXX").string();
        EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
        return tmpl;
    }
    engine::testing::TestWorld world;
};

TEST_F(ServiceRecordsTest, LinesCarryOrderFrameClockCallAndArguments) {
    world.StepFrames(3);
    ServiceRecords::Record("firebase", "Event", {{"name", "A"}});
    // The false marks the call as dropped by the service; it still takes number 2 in the shared
    // count.
    ServiceRecords::Record("facebook", "Event", {{"name", "B"}}, false);
    world.StepFrame();
    ServiceRecords::Record("firebase", "Event", {{"name", "C"}});

    auto firebase = ServiceRecords::Lines("firebase");
    ASSERT_EQ(firebase.size(), 2u);
    EXPECT_EQ(firebase[0]["seq"], 1);
    EXPECT_EQ(firebase[0]["frame"], 3);
    // Three steps of a sixtieth of a second make 0.05 s.
    EXPECT_NEAR(firebase[0]["realtime"].get<double>(), 3.0 / 60.0, 1e-6);
    EXPECT_EQ(firebase[0]["call"], "Event");
    EXPECT_EQ(firebase[0]["args"]["name"], "A");
    // The key is written only for a dropped call, so its absence means the call was sent.
    EXPECT_FALSE(firebase[0].contains("sent"));
    // One count across services: the files merge back into call order.
    EXPECT_EQ(firebase[1]["seq"], 3);
    EXPECT_EQ(firebase[1]["frame"], 4);
    auto facebook = ServiceRecords::Lines("facebook");
    ASSERT_EQ(facebook.size(), 1u);
    EXPECT_EQ(facebook[0]["seq"], 2);
    EXPECT_EQ(facebook[0]["sent"], false);
}

TEST_F(ServiceRecordsTest, FilesAreWrittenThroughAtOnceWithBadTextReplacedAndSecretsRedacted) {
    // This subfolder doesn't exist yet, so SetDirectory has to create it.
    const auto dir = FreshDir() / "service-records";
    ASSERT_TRUE(ServiceRecords::SetDirectory(dir.string()));
    ServiceRecords::Record("attribution", "Start",
                           {{"appToken", ServiceRecords::Redacted()}, {"name", "bad\xff\xfe"}});

    // Read back from the file before anything else happens: nothing waits in a buffer.
    std::ifstream in(dir / "attribution.jsonl");
    std::string text;
    ASSERT_TRUE(std::getline(in, text));
    EXPECT_EQ(text.find("\xff"), std::string::npos);
    auto line = RecordJson::parse(text);
    EXPECT_EQ(line["args"]["appToken"], "<redacted>");
    // The bytes FF and FE each become one replacement character, U+FFFD, which is EF BF BD in
    // UTF-8.
    EXPECT_EQ(line["args"]["name"], "bad\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(ServiceRecords::Calls("attribution", "Start").size(), 1u);
    // Removes the fresh folder itself, one level above the one that holds the records.
    std::filesystem::remove_all(dir.parent_path());
}

TEST_F(ServiceRecordsTest, AFolderThatCantBeMadeIsReportedAndLinesStayInMemory) {
    const auto base = FreshDir();
    const auto file = base / "a-file";
    // A plain file stands where a parent folder would be needed, so creating "sub" under it must
    // fail.
    std::ofstream(file) << "x";
    engine::testing::ExpectError expected("Service records: can't create the folder");
    EXPECT_FALSE(ServiceRecords::SetDirectory((file / "sub").string()));
    ServiceRecords::Record("firebase", "Event", {{"name", "A"}});
    // The failed call left the directory empty, so this line is read from memory.
    EXPECT_EQ(ServiceRecords::Lines("firebase").size(), 1u);
    std::filesystem::remove_all(base);
}

}  // namespace
