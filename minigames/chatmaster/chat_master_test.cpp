/*
 * Checks the chat's rules and timing on the authored minigame alone, without the main scene. The
 * fixture instantiates the template, records the finish, the popup and the animator triggers, and
 * keeps its own clock, which Step advances frame by frame. Tests press buttons directly and then
 * step to just before and just after a delay, so an event that comes too early fails as well as
 * one that comes too late. Expected texts are read from the scene's conversation asset, so
 * rewording it doesn't break them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "minigames/chatmaster/chat_master_minigame_manager.h"
#include "minigames/chatmaster/chat_system_manager.h"

namespace MiniGames::ChatMaster {
namespace {

using engine::Json;
using GameMechBehaviours::MiniGames::FinishParameters;

constexpr const char* kTemplate = "templates/chatmaster/chat_master.json";

// The authored minigame with its conversation's first node replaced.
std::string TemplateWithRoot(const Json& root) {
    // Only the first node of the child named Conversation is exchanged, in its first component;
    // screen, buttons and bindings stay as authored, so a test of an odd node still runs through
    // the real scene.
    std::ifstream in(engine::Content::FilePath(kTemplate));
    Json doc = Json::parse(in);
    for (auto& child : doc["template"]["children"])
        if (child["name"] == "Conversation")
            child["components"][0]["fields"]["Group"]["Data"] = root;
    engine::Content::AddTemplate("test/chat_master_variant.json", doc);
    return "test/chat_master_variant.json";
}

class ChatMasterTest : public ::testing::Test {
protected:
    // The listeners are added before activation, so nothing raised during it is lost. May be
    // called again in one test, but the counters, times and triggers of the earlier game stay
    // unless the test resets them.
    void Start(const std::string& minigame = kTemplate) {
        game = engine::Instantiate<ChatMasterMinigameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            // Runs inside StepFrame, before Step adds the frame to the clock, so the recorded time
            // is up to one frame early. The tolerances of 0.03 s leave room for that.
            finishedAt = time;
            finishedOk = ok;
            ++finishes;
        });
        game->RewardedPopupOpening.Add([this] {
            popupAt = time;
            ++popups;
        });
        game->ActivateMiniGame(0, false);
        chat = game->GetComponentInChildren<ChatSystemManager>(true);
        ASSERT_NE(chat, nullptr);
        screen = chat->ChatScreenController.get();
        ASSERT_NE(screen, nullptr);
        screen->AwaitingIndicator->callMade.Add([this](const engine::AnimatorCall& call) {
            // Each trigger the chat sets must exist in the animator, so a misspelt or renamed one
            // fails here; the names are kept in order for the tests.
            if (call.kind == engine::AnimatorCall::Kind::SetTrigger) {
                EXPECT_TRUE(call.known) << call.name;
                triggers.push_back(call.name);
            }
        });
        // One frame passes before a test looks, and by then the opening message is in the first
        // bubble.
        Step(tw.dt());
    }
    // Runs whole frames until the duration is reached, so it can overshoot by part of a frame. A
    // zero or negative duration runs none.
    void Step(double seconds) {
        const double end = time + seconds;
        // The small margin keeps rounding in the summed frame times from adding one frame too
        // many.
        while (time < end - 1e-9) {
            tw.StepFrame();
            time += tw.dt();
        }
    }
    // Presses an answer once the buttons are back, and returns when it was pressed.
    double Answer(bool truth) {
        // Gives up after 600 frames, so buttons that stay off fail the check below and don't hang
        // the test.
        for (int i = 0; i < 600 && !screen->truthButton()->IsInteractable(); ++i) Step(tw.dt());
        EXPECT_TRUE(screen->truthButton()->IsInteractable());
        (truth ? screen->truthButton() : screen->lieButton())->Press();
        return time;
    }
    std::string Girl(int i) { return screen->GirlChatBubbles[static_cast<size_t>(i)]->text(); }
    std::string Player(int i) { return screen->PlayerChatBubbles[static_cast<size_t>(i)]->text(); }
    std::string Status() {
        return game->transform()
            ->Find("Phone/Status")
            ->gameObject()
            ->GetComponent<engine::TextMesh>()
            ->text();
    }
    // Null when the path doesn't exist, which lets a test check that an object is there.
    engine::GameObject* Find(const std::string& path) {
        auto* t = game->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // The authored asset and not the chat's private copy, so it keeps pointing at the first node
    // while the chat moves on.
    const TextContext& Root() {
        return Find("Conversation")->GetComponent<ConversationData>()->Group.Data;
    }

    engine::testing::TestWorld tw;
    double time = 0;
    ChatMasterMinigameManager* game = nullptr;
    ChatSystemManager* chat = nullptr;
    ChatScreenController* screen = nullptr;
    std::vector<std::string> triggers;
    // Minus one means not happened yet: tests check for below zero before the deadline and for
    // zero or more after it.
    double finishedAt = -1, popupAt = -1;
    bool finishedOk = false;
    int finishes = 0, popups = 0;
};

TEST_F(ChatMasterTest, OpeningMessageThenButtonsAndPressesWhileTheyShrinkDoNothing) {
    Start();
    EXPECT_EQ(Girl(0), Root().Message);
    EXPECT_EQ(screen->truthButton()->transform()->localScale().x, 0.f);
    EXPECT_FALSE(screen->truthButton()->IsInteractable());
    // The press goes to a button that isn't interactable yet, so it must not reach the chat.
    screen->truthButton()->Press();
    EXPECT_EQ(chat->answersGiven(), 0) << "a press before the buttons are back";
    // The buttons return after 1 s and grow for 0.1 s, so at 1.15 s they are at full size.
    Step(1.15);
    EXPECT_TRUE(screen->truthButton()->IsInteractable());
    EXPECT_NEAR(screen->truthButton()->transform()->localScale().x, 1.f, 1e-4f);

    screen->truthButton()->Press();
    EXPECT_EQ(Player(0), Root().Truth->Response);
    EXPECT_FALSE(screen->truthButton()->IsInteractable());
    EXPECT_FALSE(screen->lieButton()->IsInteractable());
    // Half of the 0.1 s shrink: the buttons are still visible here, but both must already refuse
    // presses.
    Step(0.05);
    screen->lieButton()->Press();
    screen->truthButton()->Press();
    EXPECT_EQ(chat->answersGiven(), 1);
    EXPECT_EQ(Player(1), "");
    EXPECT_EQ(chat->chatScore().Truth, 1);
}

TEST_F(ChatMasterTest, ReplyTypesForThreeSecondsAndTheButtonsComeBackASecondLater) {
    Start();
    const double pressed = Answer(false);
    // At the press only the indicator's reset has happened; its start waits for the typing delay.
    EXPECT_EQ(triggers, std::vector<std::string>{"Reset"});
    EXPECT_TRUE(screen->AwaitingIndicator->gameObject()->activeSelf());
    // 0.45 s and then 0.55 s after the press enclose the half second before the status changes to
    // typing.
    Step(0.45);
    EXPECT_EQ(Status(), ChatSystemManager::kChattingStatus);
    Step(0.1);
    EXPECT_EQ(Status(), ChatSystemManager::kTypingStatus);
    EXPECT_EQ(triggers.back(), "Start");
    // Measured from the press and not from the last step, so overshoot of the earlier steps
    // doesn't add up. This stops 0.05 s before the reply.
    Step(pressed + 2.95 - time);
    EXPECT_EQ(Girl(1), "");
    Step(0.1);
    EXPECT_EQ(Girl(1), Root().Lie->NextContext->Message);
    EXPECT_EQ(Status(), ChatSystemManager::kChattingStatus);
    EXPECT_EQ(triggers.back(), "End");
    EXPECT_EQ(screen->truthButton()->onClick.GetPersistentEventCount(), 1);
    // The reply came at 3 s and the buttons follow at 4 s. This step ends near 3.95 s, the next
    // one near 4.15 s.
    Step(0.9);
    EXPECT_FALSE(screen->truthButton()->IsInteractable());
    Step(0.2);
    EXPECT_TRUE(screen->truthButton()->IsInteractable());
    // Labelled from the node she just sent.
    auto* label = Find("Canvas/LieButton/Label")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), Root().Lie->NextContext->Lie->Response);
}

TEST_F(ChatMasterTest, ThirdAnswerRemovesTheButtonsAndNoFourthCounts) {
    Start();
    Answer(true);
    Answer(true);
    Answer(false);
    EXPECT_EQ(chat->answersGiven(), 3);
    EXPECT_TRUE(chat->gameFinished());
    EXPECT_FALSE(screen->truthButton()->gameObject()->activeSelf());
    EXPECT_FALSE(screen->lieButton()->gameObject()->activeSelf());
    // Calls the chat directly, past the removed buttons, so it is the chat's own finished flag
    // that has to refuse them.
    chat->GetMessage(true);
    chat->GetMessage(false);
    EXPECT_EQ(chat->answersGiven(), 3);
    // Truths and lies add up to the answers given, so a refused answer must not reach the score
    // either.
    EXPECT_EQ(chat->chatScore().Truth + chat->chatScore().Lie, 3);
    // The oldest bubbles went with the scrolls: player 0 at the third answer, girl 0 with the
    // second reply.
    EXPECT_EQ(Player(0), "");
    EXPECT_EQ(Girl(0), "");
    EXPECT_NE(Player(2), "");
}

TEST_F(ChatMasterTest, LastMessageNodeShowsItsMessageAndFailsFiveSecondsAfterTheAnswer) {
    Start();
    // Lie, truth, truth: "where are you now?" answered truthfully ends it.
    Answer(false);
    Answer(true);
    const TextContext& third = *Root().Lie->NextContext->Truth->NextContext;
    // Guards the path itself: if the conversation is edited so that this branch no longer ends in
    // a last message, the test stops here and not at a puzzling delay.
    ASSERT_TRUE(third.Truth->NextContext->LastMessage);
    const double pressed = Answer(true);
    // The last message is still delivered like any other reply, 3 s after the answer, although the
    // chat is already finished.
    Step(2.9);
    EXPECT_EQ(Girl(3), "");
    Step(0.2);
    EXPECT_EQ(Girl(3), third.Truth->NextContext->Message);
    Step(pressed + 4.95 - time);
    EXPECT_LT(popupAt, 0);
    Step(0.1);
    ASSERT_GE(popupAt, 0);
    EXPECT_NEAR(popupAt - pressed, 5.0, 0.03);
    // Goes on to about 8 s after the answer, well past the 4.5 s at which a gallery would have
    // opened.
    Step(3);
    EXPECT_FALSE(screen->PictureGallery.FakeImage->gameObject()->activeSelf())
        << "no gallery after a last message";
    // A loss opens the popup only; the minigame must not report a finish by itself.
    EXPECT_LT(finishedAt, 0);
}

TEST_F(ChatMasterTest, PictureRepliesAfterOneAndAHalfSecondsAndEndsAfterThree) {
    struct Case {
        bool truth;
        const char* reply;
    };
    for (Case c : {Case{false, ChatScreenController::kLieSpecialText},
                   Case{true, ChatScreenController::kTruthSpecialText}}) {
        SCOPED_TRACE(c.truth ? "true picture" : "fake picture");
        // The second case needs a fresh game. The first one goes at once, and its times and counts
        // are cleared so they can't satisfy the checks below.
        if (game) engine::DestroyImmediate(game->gameObject());
        finishedAt = popupAt = -1;
        finishes = popups = 0;
        Start();
        Answer(true);
        Answer(true);
        const double third = Answer(false);
        auto* image =
            (c.truth ? screen->PictureGallery.TruthImage : screen->PictureGallery.FakeImage).get();
        // The gallery opens at 4.5 s and its images are full-sized at 4.6 s, so 4.45 s must show
        // nothing and 4.65 s the finished image.
        Step(4.45);
        EXPECT_FALSE(image->gameObject()->activeSelf());
        Step(0.2);
        ASSERT_TRUE(image->gameObject()->activeSelf());
        EXPECT_NEAR(image->transform()->localScale().x, 1.f, 1e-4f);
        EXPECT_NEAR(time - third, 4.65, 0.02);

        image->Press();
        const double chose = time;
        EXPECT_TRUE(
            Find(c.truth ? "Phone/Chat/Messages/TruthPicture" : "Phone/Chat/Messages/LiePicture")
                ->activeSelf());
        EXPECT_FALSE(
            Find(c.truth ? "Phone/Chat/Messages/LiePicture" : "Phone/Chat/Messages/TruthPicture")
                ->activeSelf());
        ChatBubble* special = (c.truth ? screen->GirlTruthSpecial : screen->GirlLieSpecial).get();
        ChatBubble* other = (c.truth ? screen->GirlLieSpecial : screen->GirlTruthSpecial).get();
        // 1.45 s and 1.55 s after the choice enclose the reply at 1.5 s, which must appear in the
        // bubble of the chosen picture only.
        Step(1.45);
        EXPECT_EQ(special->text(), "");
        Step(0.1);
        EXPECT_EQ(special->text(), c.reply);
        EXPECT_EQ(other->text(), "");
        Step(chose + 2.95 - time);
        EXPECT_LT(finishedAt, 0);
        EXPECT_LT(popupAt, 0);
        Step(0.1);
        // The true picture loses, so only the popup may come; the fake one wins, so only a
        // successful finish may. Either is due 3 s after the choice.
        if (c.truth) {
            ASSERT_GE(popupAt, 0);
            EXPECT_NEAR(popupAt - chose, 3.0, 0.03);
            EXPECT_EQ(finishes, 0);
        } else {
            ASSERT_GE(finishedAt, 0);
            EXPECT_TRUE(finishedOk);
            EXPECT_NEAR(finishedAt - chose, 3.0, 0.03);
            EXPECT_EQ(popups, 0);
        }
    }
}

TEST_F(ChatMasterTest, SecondGalleryTapDoesNothing) {
    Start();
    Answer(true);
    Answer(true);
    Answer(false);
    Step(4.7);
    screen->PictureGallery.FakeImage->Press();
    // The first choice has switched this image off, so the press is refused by the button; the
    // direct call after it has to be refused by the chat.
    screen->PictureGallery.TruthImage->Press();
    chat->SendPictureFromGallery(true);
    EXPECT_FALSE(Find("Phone/Chat/Messages/TruthPicture")->activeSelf());
    // Twice the 3 s ending delay, so a second ending started by the later calls would show up in
    // the counts.
    Step(6);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(finishedOk);
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(screen->GirlTruthSpecial->text(), "");
}

TEST_F(ChatMasterTest, NodeWithoutATruthOrALieIgnoresBothButtons) {
    for (const char* missing : {"Truth", "Lie"}) {
        SCOPED_TRACE(missing);
        if (game) engine::DestroyImmediate(game->gameObject());
        Json root = {{"Message", "hi"},
                     {"Truth", {{"Response", "yes"}, {"NextContext", {{"Message", "a"}}}}},
                     {"Lie", {{"Response", "no"}, {"NextContext", {{"Message", "b"}}}}}};
        // With one answer missing the chat must refuse the other one too, so each loop presses
        // both buttons.
        root.erase(missing);
        Start(TemplateWithRoot(root));
        // By now the buttons are back and take presses, so the refusal comes from the chat and not
        // from a disabled button.
        Step(1.2);
        screen->truthButton()->Press();
        screen->lieButton()->Press();
        EXPECT_EQ(chat->answersGiven(), 0);
        EXPECT_EQ(Player(0), "");
        // Longer than the 3 s reply delay: a refused answer must not start a reply either.
        Step(4);
        EXPECT_EQ(Girl(1), "");
    }
}

TEST_F(ChatMasterTest, ConversationAssetStaysAsAuthored) {
    Start();
    const std::string opening = Root().Message;
    Answer(true);
    Answer(true);
    Answer(false);
    // The chat has moved on to another node while the asset still holds its first one, so the two
    // are separate copies.
    EXPECT_NE(chat->current().Message, opening);
    EXPECT_EQ(Root().Message, opening);
    ASSERT_TRUE(Root().Truth);
    EXPECT_FALSE(Root().LastMessage);
}

TEST_F(ChatMasterTest, StandAloneCallsSkipWhatWasDestroyed) {
    Start();
    Answer(false);
    Answer(true);
    Answer(true);  // a last message: the popup is due in 5 s
    engine::Destroy(game->gameObject());
    // Passes the 5 s at which the popup was due, so the pending call has run and found its manager
    // gone.
    Step(6);
    EXPECT_EQ(popups, 0);

    Start();
    Answer(true);
    Answer(true);
    Answer(false);  // the gallery opens in 4.5 s; the first bubble hides 0.5 s after it clears
    engine::Destroy(game->gameObject());
    // Passes the 4.5 s opening of the gallery, whose call isn't tied to an object and must cope
    // with destroyed images.
    Step(5);
    EXPECT_EQ(popups + finishes, 0);
}

// Every node the buttons reach offers both answers, also past the third answer where only the
// labels of the removed buttons read them; the texts fit the bubbles.
TEST_F(ChatMasterTest, AuthoredConversationIsCompleteToItsLeaves) {
    Start();
    int lastMessages = 0, pictures = 0;
    // Counts characters and not bytes: in UTF-8 the bytes after the first of a character have the
    // form 10xxxxxx and are skipped. For example 爱 is E7 88 B1, three bytes, and counts as one.
    auto length = [](const std::string& s) {
        return std::count_if(s.begin(), s.end(), [](char ch) {
            return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        });
    };
    // Depth is the number of answers given before the node is reached, 0 for the root. It is a
    // std::function because the lambda calls itself. A failed ASSERT ends only the current call,
    // so the other branches are still walked.
    std::function<void(const TextContext&, int)> walk = [&](const TextContext& node, int depth) {
        SCOPED_TRACE(node.Message);
        EXPECT_LE(length(node.Message), 12);
        ASSERT_TRUE(node.Truth);
        ASSERT_TRUE(node.Lie);
        // After three answers the node decides the ending, so it is counted and not followed
        // further. With two answers per node that makes 8 ends.
        if (depth == ChatSystemManager::kAnswers) {
            (node.LastMessage ? lastMessages : pictures) += 1;
            return;
        }
        // The chat reads this flag only at the third answer, so on an earlier node it would have
        // no effect.
        EXPECT_FALSE(node.LastMessage);
        // The two answers have different types; the casts to their common base let one loop check
        // both.
        for (const Responses* r : {static_cast<const Responses*>(node.Truth.get()),
                                   static_cast<const Responses*>(node.Lie.get())}) {
            EXPECT_LE(length(r->Response), 12) << r->Response;
            ASSERT_TRUE(r->NextContext) << r->Response;
            walk(*r->NextContext, depth + 1);
        }
    };
    walk(Root(), 0);
    // Both endings must be reachable, or one half of the game could never be played.
    EXPECT_GE(lastMessages, 1);
    EXPECT_GE(pictures, 1);
    // Her opening message and three replies need four bubbles, the player's three answers need
    // three.
    EXPECT_EQ(screen->GirlChatBubbles.size(), 4u);
    EXPECT_EQ(screen->PlayerChatBubbles.size(), 3u);
    EXPECT_NE(Find("Phone/Chat/Messages/TruthPicture"), nullptr);
    EXPECT_NE(Find("Phone/Chat/Messages/LiePicture"), nullptr);
    EXPECT_TRUE(game->HasFailScreen());
    EXPECT_TRUE(game->HideRestartButton());
}

}  // namespace
}  // namespace MiniGames::ChatMaster
