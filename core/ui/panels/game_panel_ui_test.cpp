/*
 * Runs the panel inside a small game scene and checks what a player would see: texts, active
 * objects, animator triggers and sent analytics. SetUp saves known totals, builds and authors the
 * panel with two counters, then starts the scene and the level. The tests mostly raise the events
 * of the game's managers, so each score passes through the level code before it reaches the panel.
 * Time moves only when a test steps it, which makes the middle of a count-up observable.
 */
#include "core/ui/panels/game_panel_ui.h"

#include <gtest/gtest.h>

#include "core/ui/panels/game_panel_feedback_handler.h"
#include "core/ui/popups/level_end_popup_ui.h"
#include "core/ui/testing/game_scene.h"
#include "engine/content/content.h"
#include "engine/testing/recording_animator.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace {

using engine::testing::RecordingAnimator;
using Managers::GameDataManager;
using Managers::LevelManager;
using Managers::MiniGameSystemManager;
using Managers::RewardedKeysManager;
using UI::Panels::GamePanelFeedbackHandler;
using UI::Panels::GamePanelUI;
using UI::Testing::Author;

constexpr const char* kBurst = "templates/test/panel_burst.json";

// One money counter with its effects, each animator on an object of its own.
struct CounterRig {
    // Filled by Counter. The other pointers are the parts that this handler is authored to use,
    // kept so that a test can look at each effect separately.
    GamePanelFeedbackHandler* handler = nullptr;
    engine::Text* current = nullptr;
    engine::Text* gained = nullptr;
    engine::Text* lost = nullptr;
    engine::Text* positiveWord = nullptr;
    engine::Text* negativeWord = nullptr;
    // Sits on the handler's own object; the other animators have child objects.
    RecordingAnimator* score = nullptr;
    RecordingAnimator* positiveText = nullptr;
    RecordingAnimator* negativeText = nullptr;
    RecordingAnimator* positiveImage = nullptr;
    RecordingAnimator* positiveEmoji = nullptr;
};

class GamePanelTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    // Built from tw, so it has to stay declared after it.
    UI::Testing::GameScene scene{tw};
    GamePanelUI* panel = nullptr;
    engine::Text* levelText = nullptr;
    engine::Button* refresh = nullptr;
    engine::Button* vibrate = nullptr;
    engine::GameObject* vibrateOn = nullptr;
    engine::GameObject* vibrateOff = nullptr;
    engine::GameObject* hideable = nullptr;
    CounterRig primary, secondary;

    void SetUp() override {
        // The template must be known before any counter names it. Its instances are found later as
        // "Burst(Clone)".
        engine::Content::AddTemplate(kBurst, {{"template", {{"name", "Burst"}}}});
        // The totals are saved before the scene starts so that the level begins with them. They
        // differ, 100 and 7, so a counter that reads the wrong kind of money shows up.
        engine::PlayerPrefs::SetInt("__SCORESAVEKEY__", 100);
        engine::PlayerPrefs::SetInt("__SECONDARYSCOREKEY__", 7);

        auto* go = scene.UI("GamePanel", scene.panels, false);
        panel = go->AddComponent<GamePanelUI>();
        levelText = scene.UI("LevelText", go)->AddComponent<engine::Text>();
        refresh = scene.UI("Refresh", go)->AddComponent<engine::Button>();
        vibrate = scene.UI("Vibrate", go)->AddComponent<engine::Button>();
        vibrateOn = scene.UI("On", vibrate->gameObject());
        vibrateOff = scene.UI("Off", vibrate->gameObject());
        hideable = scene.UI("Hideable", go);
        // Both counters sit under the hideable group, as the popup test and the burst's parent
        // check assume.
        primary = Counter("Primary", hideable, {{"FeedbackHandlerType", "Primary"}});
        secondary = Counter("Secondary", hideable, {{"FeedbackHandlerType", "Secondary"}});
        EXPECT_EQ(Author(panel,
                         {{"_type", "GamePanel"},
                          {"_levelText", "level"},
                          {"_refreshLevelButton", "refresh"},
                          {"_vibrateButton", "vibrate"},
                          {"_vibrateOn", "on"},
                          {"_vibrateOff", "off"},
                          {"_hideableObjects", "hideable"}},
                         {{"level", levelText},
                          {"refresh", refresh},
                          {"vibrate", vibrate},
                          {"on", vibrateOn},
                          {"off", vibrateOff},
                          {"hideable", hideable}}),
                  "");
        // Authoring has to be complete by now, because the panel looks for its handlers and
        // subscribes when it opens.
        scene.Start();
        StartLevel();
    }

    // Builds the objects first and then authors the fields. The short strings such as "pw" are
    // only aliases, resolved through the map passed to Author, so each must appear on both sides.
    // The caller supplies the handler type in fields.
    CounterRig Counter(const std::string& name, engine::GameObject* parent, engine::Json fields) {
        CounterRig r;
        auto* go = scene.UI(name, parent);
        r.handler = go->AddComponent<GamePanelFeedbackHandler>();
        r.current = scene.UI("Current", go)->AddComponent<engine::Text>();
        r.gained = scene.UI("Gained", go)->AddComponent<engine::Text>();
        r.lost = scene.UI("Lost", go)->AddComponent<engine::Text>();
        r.positiveWord = scene.UI("PositiveWord", go)->AddComponent<engine::Text>();
        r.negativeWord = scene.UI("NegativeWord", go)->AddComponent<engine::Text>();
        r.score = go->AddComponent<RecordingAnimator>();
        r.positiveText = scene.UI("PositiveTextFx", go)->AddComponent<RecordingAnimator>();
        r.negativeText = scene.UI("NegativeTextFx", go)->AddComponent<RecordingAnimator>();
        r.positiveImage = scene.UI("PositiveImageFx", go)->AddComponent<RecordingAnimator>();
        r.positiveEmoji = scene.UI("PositiveEmojiFx", go)->AddComponent<RecordingAnimator>();
        fields["_uiScoreAnimator"] = "score";
        fields["_currentScoreText"] = "current";
        fields["_gainedScoreText"] = "gained";
        fields["_lostScoreText"] = "lost";
        fields["_positiveTextFeedbackUGUI"] = "pw";
        fields["_negativeTextFeedbackUGUI"] = "nw";
        fields["_positiveTextFeedbackAnimator"] = "pt";
        fields["_negativeTextFeedbackAnimator"] = "nt";
        fields["_positiveImageParticleAnimator"] = "pi";
        fields["_positiveEmojiFeedbackAnimator"] = "pe";
        // With a single word in the list, the chosen text is predictable.
        fields["_positiveFeedbackTexts"] = {"Nice!"};
        // Left empty on purpose for the test of a loss without a word.
        fields["_negativeFeedbackTexts"] = engine::Json::array();
        fields["_positiveParticleSystem"] = kBurst;
        EXPECT_EQ(Author(r.handler, fields,
                         {{"score", r.score},
                          {"current", r.current},
                          {"gained", r.gained},
                          {"lost", r.lost},
                          {"pw", r.positiveWord},
                          {"nw", r.negativeWord},
                          {"pt", r.positiveText},
                          {"nt", r.negativeText},
                          {"pi", r.positiveImage},
                          {"pe", r.positiveEmoji}}),
                  "");
        return r;
    }

    // What the minigame host raises when the loaded level's minigame starts.
    void StartLevel() { MiniGameSystemManager::MiniGameStarted.Raise(MiniGameTypes::NotTheFather); }
    // Enters at the minigame event and not at the panel, so the saved total has grown before the
    // counter plays.
    void Score(int amount, const FeedbackList& feedback = {}) {
        MiniGameSystemManager::MiniGameScored.Raise(amount, feedback);
    }
    // Throws if the text does not begin with a number, which also fails the test.
    int Shown(const CounterRig& r) const { return std::stoi(r.current->text()); }
};

// Index 0 gives the label for level 1, and the totals appear without any count-up. The test opens
// nothing itself; SetUp's start has already done it.
TEST_F(GamePanelTest, FirstLevelShowsLevelOneAndBothSavedTotals) {
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(levelText->text(), "关卡 1");
    EXPECT_EQ(primary.current->text(), "100");
    EXPECT_EQ(secondary.current->text(), "7");
    EXPECT_EQ(panel->PrimaryFeedbackHandler(), primary.handler);
    EXPECT_EQ(panel->SecondaryFeedbackHandler(), secondary.handler);
}

TEST_F(GamePanelTest, CountUpRunsZeroPointEightFiveSecondsIgnoringTheTimeScale) {
    // A count-up on scaled time would stay at 100 for the whole test.
    engine::Time::set_timeScale(0.f);
    Score(10);
    EXPECT_EQ(primary.gained->text(), "+10");
    EXPECT_EQ(primary.score->Triggers(), std::vector<std::string>{"Gain"});
    // 0.4 s is inside the 0.85 s run, so the number must lie strictly between 100 and 110.
    tw.StepSeconds(0.4);
    EXPECT_GT(Shown(primary), 100);
    EXPECT_LT(Shown(primary), 110);
    // 0.9 s in all, just past the end.
    tw.StepSeconds(0.5);
    EXPECT_EQ(primary.current->text(), "110");
}

TEST_F(GamePanelTest, ASecondGainStopsTheFirstCountAndCountsFromTheTotalBeforeIt) {
    Score(10);
    tw.StepSeconds(0.4);
    const int stoppedAt = Shown(primary);
    EXPECT_LT(stoppedAt, 110);
    Score(20);
    // 100 + 10 + 20: the target holds both gains although the first count never finished.
    EXPECT_EQ(primary.handler->TargetScore(), 130);
    tw.StepFrame();
    // The second count starts at 130 - 20, above where the first one stood.
    EXPECT_GE(Shown(primary), 110);
    // One frame into a 0.85 s run has moved the number only a little, so a count that began well
    // above 110 would fail here.
    EXPECT_LT(Shown(primary), 112);
    tw.StepSeconds(0.9);
    EXPECT_EQ(primary.current->text(), "130");
}

// The secondary counter reads the secondary total, and a loss shows the amount without its
// sign (once "--50").
TEST_F(GamePanelTest, SecondaryCounterCountsTheSecondaryTotal) {
    MiniGameSystemManager::MiniGameSecondaryScored.Raise(5, {});
    // 7 + 5. The primary counter must keep its 100 and trigger nothing.
    EXPECT_EQ(secondary.handler->TargetScore(), 12);
    EXPECT_EQ(secondary.gained->text(), "+5");
    tw.StepSeconds(0.9);
    EXPECT_EQ(secondary.current->text(), "12");
    EXPECT_EQ(primary.current->text(), "100");
    EXPECT_TRUE(primary.score->Triggers().empty());
}

TEST_F(GamePanelTest, ALossShowsMinusTheAmountAndCountsDown) {
    // Spending brings the total to 50 with a score of -50, so the count starts at 50 - (-50) = 100
    // and runs down.
    GameDataManager::OnSpendMoney(50);
    EXPECT_EQ(primary.lost->text(), "-50");
    EXPECT_EQ(primary.score->Triggers(), std::vector<std::string>{"Loss"});
    tw.StepFrame();
    // After one frame the number is still near 100; a jump straight to 50 would fail.
    EXPECT_LE(Shown(primary), 100);
    EXPECT_GT(Shown(primary), 90);
    tw.StepSeconds(0.9);
    EXPECT_EQ(primary.current->text(), "50");
}

TEST_F(GamePanelTest, FeedbackEntriesPlayInOrderAfterTheCounter) {
    std::vector<std::string> order;
    // Both recorders append to one list, which shows the order across two animators.
    primary.score->callMade.Add([&](const engine::AnimatorCall& c) { order.push_back("score." + c.name); });
    primary.positiveText->callMade.Add([&](const engine::AnimatorCall& c) { order.push_back("text." + c.name); });
    const size_t before = tw.world().objectCount();
    Score(10, {FeedbackType::TextFeedback, FeedbackType::ParticleFeedback});
    // Compared as a whole list, so an extra trigger on either animator fails too. The particle
    // entry adds none.
    EXPECT_EQ(order, (std::vector<std::string>{"score.Gain", "text.Play"}));
    EXPECT_EQ(primary.positiveWord->text(), "Nice!");
    // The burst sits under the panel, above the counters' group, and is gone 5 s later.
    auto* burst = engine::GameObject::Find("Burst(Clone)");
    ASSERT_NE(burst, nullptr);
    // Hiding the counters' group therefore does not hide a burst that is still playing.
    EXPECT_EQ(burst->transform()->parent(), panel->transform());
    EXPECT_EQ(tw.world().objectCount(), before + 1);
    // 4.9 s lies just inside the 5 s lifetime, and the further 0.2 s passes it.
    tw.StepSeconds(4.9);
    EXPECT_NE(engine::GameObject::Find("Burst(Clone)"), nullptr);
    tw.StepSeconds(0.2);
    EXPECT_EQ(engine::GameObject::Find("Burst(Clone)"), nullptr);
}

TEST_F(GamePanelTest, EffectsFollowTheSignAndAnEmptyWordListShowsNothing) {
    Score(10, {FeedbackType::ImageParticleFeedback, FeedbackType::EmojiFeedback,
               FeedbackType::None});
    // A positive score selects the positive animators for both effects.
    EXPECT_TRUE(primary.positiveImage->WasTriggered("Play"));
    EXPECT_TRUE(primary.positiveEmoji->WasTriggered("Play"));
    GameDataManager::OnSpendMoney(5);
    // Calls the handler directly to ask for a scolding word, whose list is empty. The word
    // animator must stay still, and the praising one must not step in for it.
    primary.handler->PlayFeedbackAnimation(-5, FeedbackType::TextFeedback);
    EXPECT_FALSE(primary.negativeText->WasTriggered("Play"));
    EXPECT_FALSE(primary.positiveText->WasTriggered("Play"));
}

// The empty list gives PlayOn's loop nothing to do, so only the count-up runs.
TEST_F(GamePanelTest, NoFeedbackPlaysOnlyTheCounter) {
    Score(10);
    EXPECT_TRUE(primary.positiveText->Triggers().empty());
    EXPECT_TRUE(primary.positiveImage->Triggers().empty());
    EXPECT_EQ(engine::GameObject::Find("Burst(Clone)"), nullptr);
}

TEST_F(GamePanelTest, VibrationButtonPressedTwiceLooksAsBefore) {
    EXPECT_TRUE(vibrateOn->activeSelf());
    EXPECT_FALSE(vibrateOff->activeSelf());
    // The panel only announces the press. The changed setting shows that a listener in the scene
    // switched it before the icons were redrawn.
    vibrate->Press();
    EXPECT_FALSE(GameDataManager::IsVibrateEnabled());
    EXPECT_FALSE(vibrateOn->activeSelf());
    EXPECT_TRUE(vibrateOff->activeSelf());
    vibrate->Press();
    EXPECT_TRUE(vibrateOn->activeSelf());
    EXPECT_FALSE(vibrateOff->activeSelf());
}

TEST_F(GamePanelTest, RestartButtonComesBackAsItWasBeforeTheChestRoom) {
    // Hides the button before the chest room opens, so the state to be restored is hidden.
    MiniGameSystemManager::MiniGameStartedWithHideRestartOption.Raise();
    EXPECT_FALSE(refresh->gameObject()->activeSelf());
    RewardedKeysManager::RewardedGameOpened.Raise();
    RewardedKeysManager::RewardedGameClosed.Raise();
    EXPECT_FALSE(refresh->gameObject()->activeSelf());
    MiniGameSystemManager::MiniGameFinishedWithHideRestartOption.Raise();
    EXPECT_TRUE(refresh->gameObject()->activeSelf());

    // The same path with a visible button, which must come back visible.
    RewardedKeysManager::RewardedGameOpened.Raise();
    EXPECT_FALSE(refresh->gameObject()->activeSelf());
    RewardedKeysManager::RewardedGameClosed.Raise();
    EXPECT_TRUE(refresh->gameObject()->activeSelf());
    // The one-shot handler is gone after its first closing.
    refresh->gameObject()->SetActive(false);
    // A listener left over from the previous closing would have remembered a visible button and
    // shown it again.
    RewardedKeysManager::RewardedGameClosed.Raise();
    EXPECT_FALSE(refresh->gameObject()->activeSelf());
}

TEST_F(GamePanelTest, RestartButtonSendsItsEventWithTheLevelDurationAndRestarts) {
    int restarts = 0;
    LevelManager::LevelRestarted.Add([&] { ++restarts; });
    // The expected duration is the two seconds stepped after this event.
    MiniGameSystemManager::FrontMicroGameFinished.Raise(MiniGameTypes::NotTheFather);
    tw.StepSeconds(2.0);
    refresh->Press();
    const auto* sent = scene.services.analytics().Last("UI_Button_Refresh");
    ASSERT_NE(sent, nullptr);
    ASSERT_TRUE(sent->parameters.has_value());
    const auto* duration = sent->parameters->Find("m_LevelDuration");
    ASSERT_NE(duration, nullptr);
    // The typed get gives null for another type, so this also checks that the duration was stored
    // as a float.
    ASSERT_NE(duration->get<float>(), nullptr);
    EXPECT_NEAR(*duration->get<float>(), 2.0f, 0.05f);
    // The panel sets only the duration; the level index is added on the way to the service.
    EXPECT_TRUE(sent->parameters->ContainsKey("LevelIndex"));
    EXPECT_EQ(scene.services.analytics().Count("GD_EventComplete"), 1);
    // Counts LevelRestarted and not the panel's own event, so the press has been carried through
    // to the level code.
    EXPECT_EQ(restarts, 1);
}

TEST_F(GamePanelTest, MenuHidesForTheLevelEndPopupAndReturnsWithTheNextLevel) {
    // Raised without a real popup, since the panel listens only to this event.
    UI::Popups::LevelEndPopupUI::OnLevelEndPopUpOpen.Raise();
    EXPECT_FALSE(hideable->activeSelf());
    GameManager::LevelManager()->LoadNextLevel();
    // The menu returns when the session starts, so the level has to be started after it is loaded.
    StartLevel();
    EXPECT_TRUE(hideable->activeSelf());
    EXPECT_EQ(levelText->text(), "关卡 2");
}

TEST_F(GamePanelTest, ClosingThePanelUnwiresIt) {
    // Closing hides the group and removes the listeners. The score and the press that follow must
    // therefore leave no trigger and no analytics event.
    scene.ui->ClosePanel(PanelTypes::GamePanel);
    EXPECT_FALSE(hideable->activeSelf());
    Score(10);
    refresh->Press();
    EXPECT_TRUE(primary.score->Triggers().empty());
    EXPECT_EQ(scene.services.analytics().Count("UI_Button_Refresh"), 0);
    EXPECT_EQ(LevelManager::Scored.Count(), 1);  // saved progress only
}

}  // namespace
