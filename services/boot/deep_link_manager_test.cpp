/*
 * Checks how a deep link becomes table entries and which link gets read. A table of cases covers
 * the link syntax through the opening URL, the fixture tests cover the choice between opening and
 * later links, and the boot tests check that the loaded root makes the manager. The table under
 * test is process-wide, so the cases and the plain fixture reset the statics around their work.
 */
#include "services/boot/deep_link_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/statics.h"
#include "sdk/core/service_settings.h"
#include "services/testing/boot_fixture.h"

namespace {

using engine::Application;
using Table = std::map<std::string, std::string>;

std::string P(const std::string& key) {
    return DeepLinkManager::GetDeepLinkParameter(key);
}

// What a link that opened the application leaves in the table: `expected` holds, every key in
// `absent` reads as empty text.
struct LinkCase {
    const char* name;
    const char* link;
    Table expected;
    // Lists near misses as well as plain absences, such as a key with its braces still on or a
    // value mistaken for a key.
    std::vector<std::string> absent;
};

TEST(DeepLinkReading, LinksAndWhatTheyGive) {
    const std::vector<LinkCase> cases = {
        {"braced pairs",
         "bramble://open?{campaign},{spring}/{level},{12}",
         {{"campaign", "spring"}, {"level", "12"}},
         {"{campaign}", "spring"}},
        {"braces optional",
         "bramble://open?campaign,spring/{level},12",
         {{"campaign", "spring"}, {"level", "12"}},
         {}},
        {"braces trimmed from both ends only", "bramble://x?{{a}b}},{{v}}", {{"a}b", "v"}}, {}},
        {"no '?' gives no pairs",
         "bramble://open/campaign,spring",
         {},
         {"campaign", "open/campaign"}},
        {"a piece without ',' is skipped",
         "bramble://x?campaign/level,12/",
         {{"level", "12"}},
         {"campaign", ""}},
        {"a repeated key keeps its first value",
         "bramble://x?a,1/a,2/b,3",
         {{"a", "1"}, {"b", "3"}},
         {}},
        {"the query ends at a second '?'", "bramble://x?a,1?b,2", {{"a", "1"}}, {"b", "1?b"}},
        {"a third part is dropped", "bramble://x?a,1,2", {{"a", "1"}}, {"2"}},
        {"an empty value", "bramble://x?a,/b,{}", {{"a", ""}, {"b", ""}}, {}},
        {"an empty query", "bramble://x?", {}, {""}},
        {"a foreign scheme is ignored", "https://x?a,1", {}, {"a"}},
        {"the scheme must lead", "x://bramble://x?a,1", {}, {"a"}},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the second case's manager would find the first-manager flag set and
        // read nothing. The URL must then be set before the manager is made, because the
        // constructor looks at it once.
        engine::Statics::ResetAll();
        Application::SetAbsoluteURL(c.link);
        DeepLinkManager manager;
        for (const auto& [key, value] : c.expected) EXPECT_EQ(P(key), value) << key;
        for (const std::string& key : c.absent) EXPECT_EQ(P(key), "") << key;
    }
    // Keeps the last case's table and flag from reaching the tests that follow.
    engine::Statics::ResetAll();
}

class DeepLinkManagerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Statics::ResetAll(); }
    void TearDown() override { engine::Statics::ResetAll(); }
};

TEST_F(DeepLinkManagerTest, NothingIsReadBeforeAManagerIsMade) {
    Application::OpenDeepLink("bramble://x?a,1");
    EXPECT_EQ(P("a"), "");
    DeepLinkManager manager;
    // The link came before the manager and is the application's latest, so the manager takes it
    // as the one that opened it.
    EXPECT_EQ(P("a"), "1");
}

// With an opening URL the constructor returns before it subscribes, so the later link finds no
// handler: a stays 1 and b is never added.
TEST_F(DeepLinkManagerTest, TheLinkThatOpenedTheApplicationIsTheOnlyOneRead) {
    Application::SetAbsoluteURL("bramble://x?a,1");
    DeepLinkManager manager;
    EXPECT_EQ(P("a"), "1");
    Application::OpenDeepLink("bramble://x?a,2/b,3");
    EXPECT_EQ(P("a"), "1");
    EXPECT_EQ(P("b"), "");
}

// The first link removes the subscription as it is handled. The second would not change a in any
// case, since the first value wins, so it is the missing b that shows it was not read.
TEST_F(DeepLinkManagerTest, OnlyTheFirstLinkWhileRunningIsRead) {
    DeepLinkManager manager;
    EXPECT_EQ(P("a"), "");
    Application::OpenDeepLink("bramble://x?a,1");
    Application::OpenDeepLink("bramble://x?a,2/b,3");
    EXPECT_EQ(P("a"), "1");
    EXPECT_EQ(P("b"), "");
}

// The subscription is dropped before the scheme is compared, so the https link is refused and yet
// the bramble link after it goes unheard.
TEST_F(DeepLinkManagerTest, AForeignFirstLinkStillEndsTheListening) {
    DeepLinkManager manager;
    Application::OpenDeepLink("https://x?a,1");
    Application::OpenDeepLink("bramble://x?a,2");
    EXPECT_EQ(P("a"), "");
}

// The first-manager flag stays set after the first manager is destroyed, so the second does not
// take over the listening.
TEST_F(DeepLinkManagerTest, OnlyTheFirstManagerListens) {
    auto first = std::make_unique<DeepLinkManager>();
    DeepLinkManager second;
    first.reset();
    // The first one left with its subscription; the second never made one.
    Application::OpenDeepLink("bramble://x?a,1");
    EXPECT_EQ(P("a"), "");
}

// Loading the "deepLinks" section passes the scheme on to Application. It happens before the link
// arrives, because the scheme is compared when a link is handled.
TEST_F(DeepLinkManagerTest, TheSchemeIsASetting) {
    EXPECT_TRUE(
        sdk::ServiceSettings::Load({{"deepLinks", {{"scheme", "other://"}}}}, "settings.json")
            .empty());
    EXPECT_EQ(Application::deepLinkScheme(), "other://");
    DeepLinkManager manager;
    Application::OpenDeepLink("other://x?a,1");
    EXPECT_EQ(P("a"), "1");
}

class DeepLinkBootTest : public services::testing::BootFixture {};

// LoadBoot alone leaves the table unread; the manager does its reading in the first frame, hence
// one lookup on each side of StepFrame.
TEST_F(DeepLinkBootTest, TheRootReadsTheOpeningLinkDuringItsStartUp) {
    Application::SetAbsoluteURL("bramble://promo?{campaign},{spring}");
    LoadBoot();
    EXPECT_EQ(P("campaign"), "");
    world.StepFrame();
    EXPECT_EQ(P("campaign"), "spring");
}

// The frame must run before the link is opened, so that the link arrives through the subscription
// and not as the opening URL.
TEST_F(DeepLinkBootTest, TheRootListensForALinkWhileRunning) {
    LoadBoot();
    world.StepFrame();
    Application::OpenDeepLink("bramble://promo?{level},{12}");
    EXPECT_EQ(P("level"), "12");
}

}  // namespace
