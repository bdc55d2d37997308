// The consent interface of the mediation stand-in, scripted and as a person meets its dialog.
#include "sdk/mediation/stand_in_consent_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/testing/expect_error.h"
#include "engine/testing/pointer.h"
#include "engine/testing/test_world.h"
#include "sdk/core/service_settings.h"
#include "sdk/mediation/mediation.h"
#include "sdk/records/service_records.h"
#include "sdk/testing/screen_fixture.h"

namespace sdk {
namespace {

using engine::testing::TestWorld;
using Lines = std::vector<std::string>;

// Every consent notification, as "Loaded", "Failed <reason>", "Shown", "Status <old> <new> <can>".
struct ConsentHeard {
    // The handlers hold this object's address, so it has to stay in place for as long as the
    // events can still be raised.
    ConsentHeard() {
        auto& e = Mediation::Events();
        e.OnConsentDialogLoadedEvent.Add([this] { lines.push_back("Loaded"); });
        e.OnConsentDialogFailedEvent.Add(
            [this](const std::string& reason) { lines.push_back("Failed " + reason); });
        e.OnConsentDialogShownEvent.Add([this] { lines.push_back("Shown"); });
        e.OnConsentStatusChangedEvent.Add(
            [this](MediationConsentStatus from, MediationConsentStatus to, bool can) {
                // Statuses are written as their enum numbers: a denial from the starting status
                // reads "Status 0 1 no", a later grant "Status 1 4 collect".
                lines.push_back("Status " + std::to_string(int(from)) + " " +
                                std::to_string(int(to)) + " " + (can ? "collect" : "no"));
            });
    }
    Lines lines;
};

// With no script the question of GDPR has a definite answer, false, which the optional keeps apart
// from an undecided one (nullopt).
TEST(StandInConsentTest, UnscriptedNoDialogIsNeededAndCollectionIsAllowed) {
    TestWorld w;
    EXPECT_EQ(Mediation::IsGdprApplicable(), std::optional<bool>(false));
    EXPECT_FALSE(Mediation::ShouldShowConsentDialog());
    EXPECT_TRUE(Mediation::CanCollectPersonalInfo());
    EXPECT_EQ(Mediation::CurrentConsentStatus(), MediationConsentStatus::Unknown);
}

// Each row pairs a scripted load result with a choice. Only a load of "ok" lets the choice matter:
// with "fail" or "never" the scripted "deny" has no effect and collection stays allowed. The row
// with an empty choice shows the dialog and gets no answer, so no status line follows and the
// dialog is still wanted afterwards.
TEST(StandInConsentTest, AScriptedDialogLoadsShowsAndBringsTheChoiceOnLaterFrames) {
    struct Case {
        const char* load;
        const char* choice;
        Lines heard;
        bool canCollect;
    };
    const Case cases[] = {
        {"ok", "deny", {"Loaded", "Shown", "Status 0 1 no"}, false},
        {"ok", "allow", {"Loaded", "Shown", "Status 0 4 collect"}, true},
        {"ok", "", {"Loaded", "Shown"}, true},
        {"fail", "deny", {"Failed Consent dialog unavailable"}, true},
        {"never", "deny", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.load) + " " + c.choice);
        TestWorld w;
        ConsentHeard heard;
        // A reference into the live settings, so the assignments below take effect without a
        // reload; they have to come before the load is asked for.
        auto& script = Mediation::Settings().consent;
        script.shouldShow = true;
        script.load = c.load;
        script.choice = c.choice;
        Mediation::LoadConsentDialog();
        EXPECT_FALSE(Mediation::IsConsentDialogReady()) << "the answer comes on a later frame";
        w.StepFrames(2);
        // Called in every row, even after a failed or missing load, so those rows also prove that
        // the show adds no "Shown" line.
        Mediation::ShowConsentDialog();
        w.StepFrames(5);
        EXPECT_EQ(heard.lines, c.heard);
        EXPECT_EQ(Mediation::CanCollectPersonalInfo(), c.canCollect);
        // Once answered, the dialog is not asked for again.
        EXPECT_EQ(Mediation::ShouldShowConsentDialog(),
                  std::string(c.choice).empty() || std::string(c.load) != "ok");
    }
}

TEST(StandInConsentTest, AShowOfADialogNotLoadedDoesNothing) {
    TestWorld w;
    ConsentHeard heard;
    Mediation::Settings().consent.choice = "deny";
    // The load is left out on purpose: a scripted choice alone must not bring up a dialog or
    // change the status.
    Mediation::ShowConsentDialog();
    w.StepFrames(4);
    EXPECT_EQ(heard.lines, Lines{});
    // The request is recorded even though nothing came of it, so the records tell what the game
    // asked for and not what happened.
    EXPECT_EQ(ServiceRecords::Calls("mediation", "ShowConsentDialog").size(), 1u);
}

TEST(StandInConsentTest, GrantAndRevokeChangeTheStatusOnceEach) {
    TestWorld w;
    ConsentHeard heard;
    // Both calls come before a frame passes, so the second must see the first one's change already
    // and queue no second notification.
    Mediation::RevokeConsent();
    Mediation::RevokeConsent();
    // Nothing is heard inside the call itself; the one status line arrives while the frames below
    // are stepped.
    EXPECT_EQ(heard.lines, Lines{});
    w.StepFrames(2);
    Mediation::GrantConsent();
    w.StepFrames(2);
    EXPECT_EQ(heard.lines, (Lines{"Status 0 1 no", "Status 1 4 collect"}));
}

TEST(StandInConsentTest, TheConsentScriptComesFromTheMediationSection) {
    TestWorld w;
    // The value "maybe" is refused and counts as the one problem. The fields around it must still
    // be taken, including "choice", which stands after it in the text.
    engine::testing::ExpectError expected("unknown value 'maybe'");
    auto problems = ServiceSettings::Load(engine::Json::parse(R"({"mediation": {"consent": {
        "applicable": "undecided", "shouldShow": true, "canCollect": false,
        "load": "maybe", "choice": "deny"}}})"),
                                          "settings.json");
    EXPECT_EQ(problems.size(), 1u);
    // The text "undecided" reads as no answer at all, which is neither true nor false.
    EXPECT_EQ(Mediation::IsGdprApplicable(), std::nullopt);
    EXPECT_TRUE(Mediation::ShouldShowConsentDialog());
    EXPECT_FALSE(Mediation::CanCollectPersonalInfo());
    EXPECT_EQ(Mediation::Settings().consent.choice, "deny");
}

class StandInConsentDialogTest : public testing::ScreenFixture {
protected:
    // Only the request for a dialog is scripted; these tests get the choice from a press on a
    // button.
    StandInConsentDialogTest() { Mediation::Settings().consent.shouldShow = true; }
    // Looked up anew on each call, because an answer destroys the object and a kept pointer would
    // dangle. Null means that no dialog is up.
    StandInConsentDialog* Dialog() {
        engine::GameObject* go = w.world().Find("StandInConsentDialog");
        return go ? go->GetComponent<StandInConsentDialog>() : nullptr;
    }
    void OpenDialog() {
        Mediation::LoadConsentDialog();
        // The load is answered on a later frame, and a show before that answer would do nothing.
        w.StepFrames(2);
        Mediation::ShowConsentDialog();
        w.StepFrame();
    }

    // Built after the base fixture's members, so its handlers are added when the world `w` exists
    // already.
    ConsentHeard heard;
};

TEST_F(StandInConsentDialogTest, TheDialogCoversTheGameUntilAButtonAnswersIt) {
    struct Case {
        const char* button;
        const char* status;
        bool canCollect;
    };
    // The order matters: the second pass starts from the status the first one left, hence "Status
    // 1 4" and not "Status 0 4".
    for (const Case& c : {Case{"Deny", "Status 0 1 no", false},
                          // The player may change their mind when asked again.
                          Case{"Allow", "Status 1 4 collect", true}}) {
        SCOPED_TRACE(c.button);
        heard.lines.clear();
        // Set again in each pass, since the one before ends with no dialog wanted.
        Mediation::Settings().consent.shouldShow = true;
        OpenDialog();
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_TRUE(Dialog()->isOpen());
        // A press beside the buttons lands on the dialog, not on the game under it.
        EXPECT_TRUE(engine::testing::TapOn(w, w.world().Find("Title")));
        EXPECT_EQ(gamePresses, 0);
        EXPECT_EQ(heard.lines, (Lines{"Loaded", "Shown"}));
        // The press goes through the real button and its listener, not through a direct call of
        // Allow or Deny.
        EXPECT_TRUE(engine::testing::TapOn(w, w.world().Find(c.button)));
        w.StepFrames(3);
        // The answer destroys the dialog's object, so after these frames the lookup by name finds
        // nothing.
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(heard.lines, (Lines{"Loaded", "Shown", c.status}));
        EXPECT_EQ(Mediation::CanCollectPersonalInfo(), c.canCollect);
        EXPECT_FALSE(Mediation::ShouldShowConsentDialog());
        EXPECT_EQ(gamePresses, 0);
    }
}

}  // namespace
}  // namespace sdk
