/*
 * Tests the key bubble, the key slots and the chest room, each in a fresh test world that the
 * fixtures drive by taps, button presses, ad results and stepped time. The bubble and slot parts
 * join the scene before it starts, while the chest room is added after the key slot overlay is
 * open. Handlers added in SetUp collect what the code raises, in popped, paid and finished, and
 * the tests compare these with the analytics events, the ad calls and what is visible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/game/chest_behaviour.h"
#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/meta_services/chest_opening_meta_mini_game_manager.h"
#include "core/meta_services/floating3d_rewarded_key_bubble_overlay_ui.h"
#include "core/meta_services/floating3d_rewarded_key_bubble_ui_element.h"
#include "core/meta_services/key_behaviour.h"
#include "core/meta_services/key_slot_rect3d_overlay_ui_element.h"
#include "core/meta_services/key_slots_rect3d_overlay_ui.h"
#include "core/testing/meta_parts.h"
#include "core/testing/mini_game_scene.h"
#include "core/ui/ui_manager.h"
#include "core/util/random.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/ads/bc_ad_utility.h"

namespace {

using core::testing::MiniGameScene;
using UI::Testing::Author;

// --- key bubble -------------------------------------------------------------------------------

class KeyBubbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // WithAnimator is virtual and is asked here, not in a constructor, so a derived fixture's
        // answer is the one used.
        b = core::testing::AddKeyBubble(s.scene, WithAnimator());
        s.Start();
        UI::Overlays::Floating3DRewardedKeyBubbleUIElement::Popped.Add(
            [this](UI::Overlays::Floating3DItemOverlayUIElement* e) { popped.push_back(e); });
        b.overlay->ResetBubble();
        s.scene.ui->OpenOverlay(OverlayTypes::Floating3DRewardedKeyOverlayUI);
    }
    virtual bool WithAnimator() const { return true; }
    void Tap() {
        engine::PointerEventData data;
        b.bubble->OnPointerDown(data);
    }
    // "DuringLevel" of every pop event sent, in order.
    std::vector<int> DuringLevel() {
        std::vector<int> values;
        for (auto& e : s.scene.services.analytics().events())
            if (e.name == "GD_KeyBalloon_Pop") {
                const auto* v = e.parameters ? e.parameters->Find("DuringLevel") : nullptr;
                // An event without an integer "DuringLevel" is kept as -1, so it fails the
                // comparison with 0 or 1 instead of dropping out of the list.
                values.push_back(v && v->get<int>() ? *v->get<int>() : -1);
            }
        return values;
    }

    // The world is declared before the scene because the scene is built from it; members are
    // destroyed in reverse, so the world also outlives the scene.
    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
    core::testing::KeyBubbleParts b;
    std::vector<UI::Overlays::Floating3DItemOverlayUIElement*> popped;
};

TEST_F(KeyBubbleTest, ATapPopsOnceAndTheLevelEndSendsNoSecondEvent) {
    ASSERT_TRUE(b.bubble->gameObject()->activeSelf());
    ASSERT_TRUE(b.bubble->CurrentLeg() && b.bubble->CurrentLeg()->HasActiveTween()) << "floating";
    // Counted before the tap, so events sent during start-up do not matter: the two taps together
    // may add just one.
    const int funnel = s.scene.services.analytics().Count("GD_EventComplete");
    Tap();
    Tap();
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_EQ(popped[0], b.bubble);
    EXPECT_EQ(DuringLevel(), std::vector<int>{1});
    EXPECT_EQ(s.scene.services.analytics().Count("GD_EventComplete"), funnel + 1) << "funnel copy";
    EXPECT_TRUE(b.bubble->IsInGamePopped());
    EXPECT_FALSE(b.collider->enabled());
    EXPECT_FALSE(b.bubble->CurrentLeg()->HasActiveTween()) << "floating stopped";
    EXPECT_TRUE(b.animator->WasTriggered("Pop"));

    // After a tap the level-end call has nothing left to pop: it returns false, raises no second
    // Popped and sends no second event.
    EXPECT_FALSE(b.overlay->PopIfNotPopped());
    EXPECT_EQ(popped.size(), 1u);
    EXPECT_EQ(DuringLevel(), std::vector<int>{1});
}

// A pop by the level end reports 0 where a tap reports 1, and it leaves IsInGamePopped false,
// although the collider is switched off in both cases.
TEST_F(KeyBubbleTest, AnUntappedBubblePopsAtTheLevelEndAndAResetRearmsIt) {
    EXPECT_TRUE(b.overlay->PopIfNotPopped());
    EXPECT_EQ(DuringLevel(), std::vector<int>{0});
    EXPECT_FALSE(b.bubble->IsInGamePopped());
    EXPECT_FALSE(b.collider->enabled());
    b.key->SetActive(false);  // the key manager hides the key it handed on

    // SetUp has already reset the bubble once, so the recorder is emptied to make sure the "Reset"
    // found below comes from the next call.
    b.animator->recorder().Clear();
    b.overlay->ResetBubble();
    EXPECT_TRUE(b.key->activeSelf());
    EXPECT_FALSE(b.bubble->IsBlocked());
    EXPECT_TRUE(b.collider->enabled());
    EXPECT_TRUE(b.animator->WasTriggered("Reset"));
    Tap();
    // The vector is in parentheses because the comma inside its braces would otherwise split the
    // macro's arguments.
    EXPECT_EQ(DuringLevel(), (std::vector<int>{0, 1}));
    EXPECT_EQ(popped.size(), 2u);
}

// Switching the object off and on must do the work of a reset by itself; ResetBubble is not called
// after the tap.
TEST_F(KeyBubbleTest, EnablingTheBubbleRearmsIt) {
    Tap();
    ASSERT_TRUE(b.bubble->IsBlocked());
    b.bubble->gameObject()->SetActive(false);
    b.bubble->gameObject()->SetActive(true);
    EXPECT_FALSE(b.bubble->IsBlocked());
    EXPECT_FALSE(b.bubble->IsInGamePopped());
    EXPECT_TRUE(b.collider->enabled());
    EXPECT_TRUE(b.bubble->CurrentLeg()->HasActiveTween());
}

TEST_F(KeyBubbleTest, ABorderHitPlaysHit) {
    Author(b.bubble, {{"_onlyBounceFromEdges", true}, {"_speed", 20.0}});
    // Floating is started again after the fields are written, so that it begins with the edge-only
    // setting and the new speed. Three seconds at speed 20 give it time to meet a border.
    b.bubble->StartFloating();
    tw.StepSeconds(3);
    EXPECT_TRUE(b.animator->WasTriggered("Hit"));
}

// Runs on the same SetUp but builds the bubble without an animator, so its tests must not read
// b.animator.
class KeyBubbleWithoutAnimatorTest : public KeyBubbleTest {
    bool WithAnimator() const override { return false; }
};

// Border hits, the tap and the level-end call must each get by without an animator to trigger, and
// the pop must still be raised once.
TEST_F(KeyBubbleWithoutAnimatorTest, PopsAndBouncesWithNothingToPlay) {
    Author(b.bubble, {{"_onlyBounceFromEdges", true}, {"_speed", 20.0}});
    b.bubble->StartFloating();
    tw.StepSeconds(3);  // border hits
    Tap();
    EXPECT_EQ(popped.size(), 1u);
    EXPECT_TRUE(b.overlay->PopIfNotPopped() == false);
}

// --- key slots --------------------------------------------------------------------------------

class KeySlotsTest : public ::testing::Test {
protected:
    // Leaves the slots at x -1, 0 and 1, with y 4 and z 10, so a test can place a source at an
    // exact distance from a slot.
    void SetUp() override {
        k = core::testing::AddKeySlots(s.scene);
        s.Start();
        s.scene.ui->OpenOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
        // The overlay placed its slots for the screen; the tests measure from fixed places.
        for (int i = 0; i < 3; ++i)
            k.slots[static_cast<size_t>(i)]->transform()->set_position(
                {-1.f + static_cast<float>(i), 4.f, 10.f});
    }

    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
    core::testing::KeySlotParts k;
};

struct SavedKeysCase {
    int keys;
    std::vector<bool> shown;
};

// Has no SetUp of its own: the saved count differs by case and must be stored before the scene
// starts and the overlay opens, which KeySlotsTest does too early.
class KeySlotsOpeningTest : public ::testing::TestWithParam<SavedKeysCase> {};

TEST_P(KeySlotsOpeningTest, OpeningShowsTheSavedKeysAndNoMoreThanThree) {
    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
    auto k = core::testing::AddKeySlots(s.scene);
    engine::PlayerPrefs::SetInt("__REWARDEDKEYKEY__", GetParam().keys);
    s.Start();
    // The manager hands out the stored number unchanged, even 5, so the limit of three seen below
    // is the overlay's own work.
    ASSERT_EQ(Managers::GameDataManager::KeyCount(), GetParam().keys);
    s.scene.ui->OpenOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
    std::vector<bool> shown;
    for (auto* slot : k.slots) shown.push_back(slot->IsKeyActive());
    EXPECT_EQ(shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(SavedKeys, KeySlotsOpeningTest,
                         ::testing::Values(SavedKeysCase{0, {false, false, false}},
                                           SavedKeysCase{2, {true, true, false}},
                                           SavedKeysCase{3, {true, true, true}},
                                           SavedKeysCase{5, {true, true, true}}));

TEST_F(KeySlotsTest, AFlightTakesTheSquareRootOfItsDistanceWhateverTheTimeScale) {
    // The square roots of 9 and 0.25 are 3 and 0.5. With one distance above 1 and one below, a
    // duration that simply grew with distance could not match both.
    const struct { float distance, seconds; } cases[] = {{9.f, 3.f}, {0.25f, 0.5f}};
    // At time scale 0 a flight on scaled time would never land, so landing at all shows that the
    // scale is ignored.
    engine::Time::set_timeScale(0.f);
    for (const auto& c : cases) {
        auto* slot = k.slots[0];
        // The first case leaves this slot's key shown; without hiding it the mid-flight check of
        // the second case would fail.
        slot->DeActivateKey();
        auto* source = tw.Make("BubbleKey");
        // The source stands straight below the slot, so the flight is exactly c.distance long.
        source->transform()->set_position(slot->transform()->position() +
                                          engine::Vector3(0.f, -c.distance, 0.f));
        int done = 0;
        k.overlay->PlaceKey(0, source, [&] { ++done; });
        EXPECT_TRUE(k.movingKey->gameObject()->activeSelf());
        EXPECT_EQ(k.movingKey->position(), source->transform()->position());
        // Stops 0.05 s before the expected landing, and the next step goes 0.05 s past it: for 9
        // units, 2.95 s and then 3.05 s.
        tw.StepSeconds(c.seconds - 0.05);
        EXPECT_EQ(done, 0) << c.distance;
        EXPECT_FALSE(slot->IsKeyActive());
        tw.StepSeconds(0.1);
        EXPECT_EQ(done, 1) << c.distance;
        EXPECT_TRUE(slot->IsKeyActive());
        EXPECT_FALSE(k.movingKey->gameObject()->activeSelf());
        // The position is compared within a small tolerance, since the tween works in floating
        // point.
        EXPECT_LT(glm::distance(k.movingKey->position(), slot->transform()->position()), 1e-4f);
    }
}

// The rotation passed in differs from the moving key's on purpose: the key must keep its 35
// degrees about z, and the given turn must be ignored.
TEST_F(KeySlotsTest, AMinigamesKeyStartsUnderItsScreenPointAndKeepsTheMovingKeysTurn) {
    const engine::Quaternion turned = engine::Quat::Euler(0.f, 0.f, 35.f);
    k.movingKey->set_rotation(turned);
    // The z of 3 must not reach the key, which starts at the overlay's depth.
    const engine::Vector3 screen{100.f, 200.f, 3.f};
    k.overlay->PlaceKey(1, screen, engine::Quat::Euler(80.f, 10.f, 0.f), nullptr);
    const engine::Vector3 at = k.movingKey->position();
    EXPECT_NEAR(at.z, k.overlay->transform()->position().z, 1e-3f) << "the overlay's depth";
    // Projecting the start back through the overlay camera must give the same screen point, so the
    // test needs no knowledge of the camera's settings.
    const engine::Vector3 back = s.scene.overlayCamera->WorldToScreenPoint(at);
    EXPECT_NEAR(back.x, screen.x, 0.05f);
    EXPECT_NEAR(back.y, screen.y, 0.05f);
    tw.StepSeconds(0.3);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(k.movingKey->rotation(), turned)), 1.f, 1e-5f);
    // Five seconds cover a flight of up to 25 units. The null callback given above must not stop
    // the slot from showing its key.
    tw.StepSeconds(5);
    EXPECT_TRUE(k.slots[1]->IsKeyActive());
    EXPECT_NEAR(std::abs(glm::dot(k.movingKey->rotation(), turned)), 1.f, 1e-5f);
}

TEST_F(KeySlotsTest, ANewFlightToABusySlotLandsTheEarlierOneFirst) {
    auto* far = tw.Make("Far");
    // Slot 0 is at (-1, 4, 10), so this start is 9 units away and the flight takes 3 s; after 0.5
    // s it is still under way.
    far->transform()->set_position({-1.f, -5.f, 10.f});
    int first = 0, second = 0;
    k.overlay->PlaceKey(0, far, [&] { ++first; });
    tw.StepSeconds(0.5);
    // Hidden here so that the key found shown after the next call can only come from the earlier
    // flight's landing.
    k.slots[0]->DeActivateKey();
    k.overlay->PlaceKey(0, far, [&] { ++second; });
    // No time is stepped between the call and these checks, so the first landing must happen
    // inside PlaceKey itself.
    EXPECT_EQ(first, 1) << "cancelled with its completion";
    EXPECT_TRUE(k.slots[0]->IsKeyActive());
    EXPECT_EQ(second, 0);
    tw.StepSeconds(4);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// Valid indices are 0 to 2, so 3 is the first one past the end. The error is announced beforehand
// because an unexpected one would fail the test.
TEST_F(KeySlotsTest, ASlotOutOfRangeIsRefused) {
    engine::testing::ExpectError expected("KeySlotsRect3DOverlayUI: no key slot 3");
    int done = 0;
    k.overlay->PlaceKey(3, k.movingKey->gameObject(), [&] { ++done; });
    tw.StepSeconds(0.6);
    // A refused flight never calls back, so a caller must not wait for the callback after passing
    // a bad index.
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(tw.log().Contains("no key slot 3"));
}

// --- chest room -------------------------------------------------------------------------------

class ChestRoomTest : public ::testing::Test {
protected:
    // The key slot overlay is opened before the room is built, so that a test can see the room
    // close it and open it again.
    void SetUp() override {
        s.AddRecordingOverlays({OverlayTypes::KeySlotsRect3DOverlayUI});
        feedbackText = core::testing::AddFeedback(s.scene);
        s.Start();
        s.scene.ui->OpenOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
        r = core::testing::AddChestRoom(tw, nullptr, ChestCount(), PlaceCount());
        r.room->ChestGameFinished.Add([this] { ++finished; });
        BaseChestBehaviour::ChestOpened.Add([this](int amount, bool rewarded, bool primary) {
            paid.push_back({amount, rewarded, primary});
        });
    }
    virtual int ChestCount() const { return 6; }
    virtual int PlaceCount() const { return 6; }
    void Tap(BaseChestBehaviour* chest) {
        engine::PointerEventData data;
        chest->OnPointerClick(data);
    }
    // The chest's opening reaches its "Opened" event.
    void FinishOpening(ChestBehaviour* chest) {
        // Fired by hand, because a tap only starts the opening and the payment waits for this
        // event.
        chest->GetComponent<engine::testing::RecordingAnimator>()->Fire("OnAnimEvent",
                                                                        std::string("Opened"));
    }
    int Opened() const {
        int n = 0;
        for (auto* c : r.chests) n += c->IsOpened();
        return n;
    }
    bool Visible(engine::Button* b) const { return b->gameObject()->activeSelf(); }
    bool KeySlotsOpen() { return s.scene.ui->IsOverlayOpen(OverlayTypes::KeySlotsRect3DOverlayUI); }
    // Taps three neighbouring chests: from 0 that is chests 0 to 2, from 3 it is chests 3 to 5.
    // The fixture must hold at least from + 3 chests.
    void UseThreeKeys(int from = 0) {
        for (int i = from; i < from + 3; ++i) Tap(r.chests[static_cast<size_t>(i)]);
    }
    // The fields follow the order of ChestOpened's arguments, which the handler in SetUp relies on
    // when it fills them by position.
    struct Paid {
        int amount;
        bool rewarded, primary;
    };

    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
    engine::Text* feedbackText = nullptr;
    core::testing::ChestRoomParts r;
    int finished = 0;
    std::vector<Paid> paid;
};

TEST_F(ChestRoomTest, OpenPutsEveryChestAtItsOwnPlaceAndHidesTheKeySlots) {
    r.room->Open();
    EXPECT_TRUE(r.room->gameObject()->activeSelf());
    EXPECT_FALSE(KeySlotsOpen());
    EXPECT_FALSE(Visible(r.watch));
    EXPECT_FALSE(Visible(r.noThanks));
    std::set<engine::Transform*> parents;
    for (auto* chest : r.chests) {
        parents.insert(chest->transform()->parent());
        EXPECT_EQ(chest->transform()->localPosition(), engine::Vector3(0.f));
    }
    // There are six chests and six places, so equal sets mean one chest at each place; two chests
    // sharing one would leave a place out of the set.
    EXPECT_EQ(parents, std::set<engine::Transform*>(r.places.begin(), r.places.end()));

    r.room->Close();
    EXPECT_FALSE(r.room->gameObject()->activeSelf());
    // Closing the room brings back the overlay that opening it had closed.
    EXPECT_TRUE(KeySlotsOpen()) << "whatever the configuration says";
}

TEST_F(ChestRoomTest, ThreeTapsOpenThreeChestsThenTheOfferShows) {
    r.room->Open();
    Tap(r.chests[0]);
    Tap(r.chests[0]);  // opened already: no key used
    Tap(r.chests[1]);
    EXPECT_EQ(Opened(), 2);
    EXPECT_FALSE(Visible(r.watch));
    EXPECT_TRUE(r.keys[0]->IsUsed());
    EXPECT_TRUE(r.keys[1]->IsUsed());
    // Three taps have been made but just two keys are used, since the second tap on chest 0 found
    // it open already.
    EXPECT_FALSE(r.keys[2]->IsUsed());
    EXPECT_TRUE(r.keyAnimators[0]->WasTriggered("Use"));
    Tap(r.chests[2]);
    EXPECT_TRUE(Visible(r.watch));
    EXPECT_TRUE(Visible(r.noThanks));
    // With the third key gone the tap on a closed chest does nothing; the room stays until the
    // player answers the offer.
    Tap(r.chests[3]);
    EXPECT_EQ(Opened(), 3) << "no key left";
    EXPECT_EQ(finished, 0);
    r.noThanks->Press();
    EXPECT_EQ(finished, 1);
}

TEST_F(ChestRoomTest, AChestPaysAtItsOpenedEventWhatItShows) {
    r.room->Open();
    Tap(r.chests[0]);
    Tap(r.chests[1]);
    EXPECT_TRUE(paid.empty()) << "the opening plays first";
    // The events are fired in the reverse order of the taps, so the order of the payments shows
    // that they follow the event and not the tap.
    FinishOpening(r.chests[1]);
    FinishOpening(r.chests[0]);
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[0].amount, r.chests[1]->ContainingMoney());
    EXPECT_FALSE(paid[0].primary);
    EXPECT_TRUE(paid[1].primary);
    EXPECT_FALSE(paid[1].rewarded);
    auto* text = r.chests[0]->gameObject()->AddComponent<engine::TextMesh>();
    // The text mesh is added late and linked to the field through the name "t", so that the amount
    // written by the next call can be read back.
    Author(r.chests[0], {{"_moneyAmountText", "t"}}, {{"t", text}});
    r.chests[0]->SetMoneyAmount(321);
    EXPECT_EQ(text->text(), "321");
    EXPECT_TRUE(
        r.chests[0]->GetComponent<engine::testing::RecordingAnimator>()->WasTriggered("Open"));
}

TEST_F(ChestRoomTest, NormalAmountsSpanTheWholeRangeAndNoMore) {
    // A fixed seed makes the draws repeatable. 5000 draws over the 451 whole amounts from 50 to
    // 500 give about eleven for each, so both ends can be expected to turn up.
    Utilities::Random::SetSeed(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        r.chests[0]->ResetChest();
        r.chests[0]->Open();
        seen.insert(r.chests[0]->ContainingMoney());
    }
    // The set is sorted, so its first and last elements are the smallest and largest amounts
    // drawn; finding 500 shows that the upper end is included.
    EXPECT_EQ(*seen.begin(), 50);
    EXPECT_EQ(*seen.rbegin(), 500);
}

TEST_F(ChestRoomTest, ThreeMoreKeysForAnAdThenTheRoomLeavesOneSecondAfterTheLast) {
    // Raised directly, before the room opens: 40 primary and 25 secondary, neither rewarded. The
    // parameters below are compared with the manager's totals, not with these two numbers.
    BaseChestBehaviour::ChestOpened.Raise(40, false, true);
    BaseChestBehaviour::ChestOpened.Raise(25, false, false);
    // Set before the room opens, so the closing delay has to run on unscaled time to end at all.
    engine::Time::set_timeScale(0.f);
    r.room->Open();
    UseThreeKeys();
    auto& ads = s.scene.services.ads();
    r.watch->Press();
    const auto* sent = s.scene.services.analytics().Last("UI_Button_Rewarded_MoreKeys");
    // A fatal check, because the pointer is dereferenced in the lines that follow.
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(*sent->parameters->Find("PrimaryMoneyEarned")->get<int>(),
              Managers::RewardedKeysManager::SessionScoreOnlyNonRewarded());
    EXPECT_EQ(*sent->parameters->Find("SecondaryMoneyEarned")->get<int>(),
              Managers::RewardedKeysManager::SessionSecondaryScoreOnlyNonRewarded());
    ASSERT_EQ(ads.Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(ads.calls().back().from, "3MoreKeys");
    // Pressing watch hides that button at once, while no-thanks stays as a way out until the ad's
    // result arrives.
    EXPECT_FALSE(Visible(r.watch));
    EXPECT_TRUE(Visible(r.noThanks));
    ads.FinishRewarded(AdResult::REWARD);
    EXPECT_TRUE(r.room->X3KeysAreUsed());
    EXPECT_FALSE(Visible(r.noThanks));
    for (auto* key : r.keys) EXPECT_FALSE(key->IsUsed());

    // Chests 0 to 2 are open and would use no key, so the extra keys go to 3, 4 and 5.
    UseThreeKeys(3);
    EXPECT_EQ(Opened(), 6);
    EXPECT_FALSE(Visible(r.watch)) << "no second offer";
    // The checks stand at 0.9 s and 1.1 s, on either side of the one-second delay.
    tw.StepSeconds(0.9);
    EXPECT_EQ(finished, 0);
    tw.StepSeconds(0.2);
    EXPECT_EQ(finished, 1) << "1 s after the last extra key, at time scale 0";

    // A new visit starts afresh: the chests are shut again and the extra keys can be offered once
    // more.
    r.room->Close();
    r.room->Open();
    EXPECT_FALSE(r.room->X3KeysAreUsed());
    EXPECT_EQ(Opened(), 0);
}

// A closed ad grants no keys and does not bring the watch button back, so chest 3 stays shut and
// no-thanks is the one way on.
TEST_F(ChestRoomTest, AnAdClosedEarlyLeavesOnlyNoThanks) {
    r.room->Open();
    UseThreeKeys();
    r.watch->Press();
    s.scene.services.ads().FinishRewarded(AdResult::CLOSE);
    EXPECT_FALSE(r.room->X3KeysAreUsed());
    EXPECT_FALSE(Visible(r.watch));
    EXPECT_TRUE(Visible(r.noThanks));
    Tap(r.chests[3]);
    EXPECT_EQ(Opened(), 3);
}

TEST_F(ChestRoomTest, AnotherPlacementsResultLeavesThePendingOfferAlone) {
    r.room->Open();
    UseThreeKeys();
    r.watch->Press();
    // Rewarded results go to every listener of this event, so the room has to compare the
    // placement name and ignore one that is not its own.
    BC_AdUtility::OnRewardedAdWatched.Raise(
        "unit", "MoneyBubbleFloating3DRewardedPrimaryMoneyOverlayUI", AdResult::REWARD);
    EXPECT_FALSE(r.room->X3KeysAreUsed());
    EXPECT_TRUE(Visible(r.noThanks));
    // The room's own result still counts afterwards, so the foreign one did not use up the pending
    // request.
    s.scene.services.ads().FinishRewarded(AdResult::REWARD);
    EXPECT_TRUE(r.room->X3KeysAreUsed());
}

TEST_F(ChestRoomTest, WithoutAVideoTheRoomSaysSoAndKeepsItsOffer) {
    // Pressing watch now shows a message instead of an ad. The button stays, so the player can try
    // again later.
    s.scene.services.ads().rewardedReady = false;
    r.room->Open();
    UseThreeKeys();
    r.watch->Press();
    EXPECT_EQ(feedbackText->text(), "No video available!");
    EXPECT_TRUE(Visible(r.watch));
    EXPECT_EQ(s.scene.services.ads().Count("ShowRewardedVideo"), 0);
}

TEST_F(ChestRoomTest, AnOfferLeftUnansweredGrantsNothingInTheNextVisit) {
    r.room->Open();
    UseThreeKeys();
    r.watch->Press();
    // Leaving while the ad's result is still open must drop the request; otherwise the result
    // arriving in the next visit would grant keys that nobody asked for there.
    r.noThanks->Press();
    r.room->Close();
    r.room->Open();
    // The earlier ad's result arrives late.
    s.scene.services.ads().FinishRewarded(AdResult::REWARD);
    EXPECT_FALSE(r.room->X3KeysAreUsed());
    UseThreeKeys();
    r.watch->Press();
    // The ad service has already delivered its result, so the second one is raised by hand under
    // the room's own placement name.
    BC_AdUtility::OnRewardedAdWatched.Raise("unit", "3MoreKeys", AdResult::REWARD);
    EXPECT_TRUE(r.room->X3KeysAreUsed());
    UseThreeKeys(3);
    // One result, one grant: the keys are used up now.
    EXPECT_FALSE(Visible(r.watch));
    for (auto* key : r.keys) EXPECT_TRUE(key->IsUsed());
}

// Three chests for five places. UseThreeKeys works here only from 0, as a higher start would index
// past the last chest.
class ChestRoomWithSpareSeatsTest : public ChestRoomTest {
    int ChestCount() const override { return 3; }
    int PlaceCount() const override { return 5; }
};

TEST_F(ChestRoomWithSpareSeatsTest, PlacesPastTheLastChestStayEmpty) {
    r.room->Open();  // an empty draw would log an error and fail the test
    std::set<engine::Transform*> parents;
    for (auto* chest : r.chests) parents.insert(chest->transform()->parent());
    // Three different parents mean that no two chests share a place, and the loop below checks
    // that each parent is one of the room's places; two places are left empty.
    EXPECT_EQ(parents.size(), 3u);
    for (auto* p : parents)
        EXPECT_NE(std::find(r.places.begin(), r.places.end(), p), r.places.end());
}

}  // namespace
