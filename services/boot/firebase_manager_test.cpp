/*
 * Tests the dependency check's path from start to outcome, then the small service stubs beside it.
 * Each test makes its own TestWorld and steps it to let delayed answers arrive, then compares the
 * status, the handlers' counts, the log or the service records with what is expected.
 */
#include "services/boot/firebase_manager.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "sdk/firebase/firebase.h"
#include "sdk/records/service_records.h"
#include "services/boot/crash_report_manager.h"
#include "services/boot/firestore_manager.h"
#include "services/boot/notification_manager.h"

namespace {

TEST(FirebaseManagerTest, TheCheckRunsOnceAndAnnouncesItsOutcomeOnce) {
    engine::testing::TestWorld world;
    std::vector<FirebaseInitializeStatus> seen;
    FirebaseManager::AddOnInitializeFinish([&](FirebaseInitializeStatus s) { seen.push_back(s); });
    FirebaseManager::Initialize();
    EXPECT_EQ(FirebaseManager::InitializeStatus(), FirebaseInitializeStatus::Initializing);
    // A second call while the check is pending must start nothing; the single CheckDependencies
    // record below proves it.
    FirebaseManager::Initialize();
    world.StepFrame();
    EXPECT_EQ(seen, std::vector<FirebaseInitializeStatus>{FirebaseInitializeStatus::Initialized});
    EXPECT_EQ(sdk::ServiceRecords::Calls("firebase", "CheckDependencies").size(), 1u);
    // Initialize is called once more after success, then 11 s pass against the default limit of 10
    // s, so the late time-limit callback has had its chance to raise a second outcome.
    FirebaseManager::Initialize();
    world.StepSeconds(11);  // past the time limit, which no longer counts
    EXPECT_EQ(seen.size(), 1u);

    // A handler added afterwards is kept, not called.
    int late = 0;
    FirebaseManager::AddOnInitializeFinish([&](FirebaseInitializeStatus) { ++late; });
    EXPECT_EQ(late, 0);
}

TEST(FirebaseManagerTest, AFailedCheckIsAWarningAndAnError) {
    engine::testing::TestWorld world;
    // Must be set before Initialize starts the check. The text "Missing" also comes back as the
    // reason at the end of the warning.
    sdk::FirebaseCore::Settings().dependencyStatus = "Missing";
    FirebaseManager::Initialize();
    world.StepFrame();
    EXPECT_EQ(FirebaseManager::InitializeStatus(), FirebaseInitializeStatus::InitializeError);
    EXPECT_TRUE(world.log().Contains(
        "FirebaseManager -> Could not resolve all Firebase dependencies: Missing"));
}

// The early handler runs when Initialize is called, the late one at once when added, so both
// counts are 1 without stepping a frame.
TEST(ServiceStubsTest, NotificationsReadyCallLateHandlersAndDocumentsNeverAnswer) {
    engine::testing::TestWorld world;
    NotificationManager notifications;
    int early = 0, late = 0;
    notifications.AddInitialized([&] { ++early; }, nullptr);
    notifications.Initialize();
    notifications.AddInitialized([&] { ++late; }, nullptr);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);

    bool answered = false;
    FirestoreManager::GetDocumentFromFireStore("ecpm", "values", "android",
                                               [&](const std::string&) { answered = true; });
    world.StepSeconds(3);
    EXPECT_FALSE(answered);
    // The request is recorded even though its callback never runs.
    EXPECT_EQ(sdk::ServiceRecords::Calls("document-store", "Request").size(), 1u);

    CrashReportManager crashes;
    crashes.SetCustomKey("level", "Ba");
    // Switching collection off comes before Log, so the third record is the message marked as not
    // sent. The key set earlier is the first record, which shows that records keep the order of
    // the calls.
    crashes.SetCrashReportCollectionEnabled(false);
    crashes.Log("dropped");
    auto lines = sdk::ServiceRecords::Lines("crash-reports");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["call"], "Key");
    EXPECT_EQ(lines[2]["sent"], false);
}

}  // namespace
