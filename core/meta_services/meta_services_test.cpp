#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/game/base_chest_behaviour.h"
#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/game/rewarded_keys_manager.h"
#include "engine/testing/expect_error.h"
#include "services/ads/bc_ad_utility.h"
#include "core/meta_services/chest_opening_meta_mini_game_manager.h"
#include "core/meta_services/floating3d_rewarded_key_bubble_overlay_ui.h"
#include "core/meta_services/floating3d_rewarded_key_bubble_ui_element.h"
#include "core/meta_services/key_slots_rect3d_overlay_ui.h"
#include "core/testing/mini_game_scene.h"
#include "core/ui/floating3d_rewarded_money_bubble_ui_element.h"
#include "core/ui/overlays/floating3d_item_overlay_ui.h"
#include "core/ui/testing/ui_test_kit.h"
#include "core/ui/ui_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"

namespace {

using core::testing::MiniGameScene;
using UI::Testing::Author;

// --- chest room -------------------------------------------------------------------------------

struct Room {
    ChestOpeningMetaMiniGameManager* room = nullptr;
    std::vector<BaseChestBehaviour*> chests;
    std::vector<engine::Transform*> positions;
    std::vector<engine::GameObject*> keys;
    engine::Button* watch = nullptr;
    engine::Button* noThanks = nullptr;
};

// A room with `chestCount` chests (the last one rewarded) and three keys.
Room BuildRoom(engine::testing::TestWorld& tw, int chestCount) {
    Room r;
    auto* object = tw.Make("ChestRoom");
    object->SetActive(false);
    r.room = object->AddComponent<ChestOpeningMetaMiniGameManager>();
    engine::Json chests = engine::Json::array(), positions = engine::Json::array(),
                 keys = engine::Json::array();
    std::map<std::string, engine::Object*> refs;
    for (int i = 0; i < chestCount; ++i) {
        auto* chest = tw.MakeWith<BaseChestBehaviour>("Chest" + std::to_string(i), object);
        if (i == chestCount - 1) Author(chest, {{"_isRewarded", true}});
        auto* at = tw.Make("Position" + std::to_string(i), object)->transform();
        at->set_position({static_cast<float>(i) * 2.f, 0.f, 5.f});
        r.chests.push_back(chest);
        r.positions.push_back(at);
        refs["c" + std::to_string(i)] = chest;
        refs["p" + std::to_string(i)] = at;
        chests.push_back("c" + std::to_string(i));
        positions.push_back("p" + std::to_string(i));
    }
    for (int i = 0; i < 3; ++i) {
        auto* key = tw.Make("Key" + std::to_string(i), object);
        r.keys.push_back(key);
        refs["k" + std::to_string(i)] = key;
        keys.push_back("k" + std::to_string(i));
    }
    r.watch = tw.MakeWith<engine::Button>("WatchAd", object);
    r.noThanks = tw.MakeWith<engine::Button>("NoThanks", object);
    refs["watch"] = r.watch;
    refs["noThanks"] = r.noThanks;
    Author(r.room,
           {{"_chests", chests},
            {"_chestPositions", positions},
            {"_keys", keys},
            {"_watchAdButton", "watch"},
            {"_noThanksButton", "noThanks"},
            {"_useFog", true}},
           refs);
    return r;
}

class ChestRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.AddRecordingOverlays({OverlayTypes::KeySlotsRect3DOverlayUI});
        s.Start();
        s.scene.ui->OpenOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
        r = BuildRoom(tw, 7);
        r.room->ChestGameFinished.Add([this] { ++finished; });
        BaseChestBehaviour::ChestOpened.Add([this](int amount, bool rewarded, bool primary) {
            paid.push_back({amount, rewarded, primary});
        });
    }
    void Tap(BaseChestBehaviour* chest) {
        engine::PointerEventData data;
        chest->OnPointerDown(data);
    }
    bool KeySlotsOpen() {
        return s.scene.ui->IsOverlayOpen(OverlayTypes::KeySlotsRect3DOverlayUI);
    }
    struct Paid {
        int amount;
        bool rewarded, primary;
    };

    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
    Room r;
    int finished = 0;
    std::vector<Paid> paid;
};

TEST_F(ChestRoomTest, OpenResetsTheRoomAndPutsEveryChestOnItsOwnPosition) {
    r.room->Open();
    EXPECT_TRUE(r.room->gameObject()->activeSelf());
    EXPECT_FALSE(KeySlotsOpen());
    EXPECT_EQ(r.room->KeysLeft(), 3);
    EXPECT_FALSE(r.watch->gameObject()->activeSelf());
    EXPECT_FALSE(r.noThanks->gameObject()->activeSelf());
    std::set<float> xs;
    for (auto* chest : r.chests) {
        xs.insert(chest->transform()->position().x);
        EXPECT_FLOAT_EQ(chest->transform()->position().z, 5.f);
    }
    EXPECT_EQ(xs.size(), r.chests.size());

    r.room->Close();
    EXPECT_FALSE(r.room->gameObject()->activeSelf());
    EXPECT_TRUE(KeySlotsOpen());
}

TEST_F(ChestRoomTest, EachKeyOpensOneChestAndPaysFromItsRange) {
    r.room->Open();
    Tap(r.chests[0]);
    Tap(r.chests[0]);  // already open: no second key spent
    Tap(r.chests.back());
    EXPECT_EQ(r.room->KeysLeft(), 1);
    EXPECT_FALSE(r.keys[2]->activeSelf());
    EXPECT_FALSE(r.keys[1]->activeSelf());
    EXPECT_TRUE(r.keys[0]->activeSelf());
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_FALSE(paid[0].rewarded);
    EXPECT_GE(paid[0].amount, GameConfig::NormalChestMinScore());
    EXPECT_LE(paid[0].amount, GameConfig::NormalChestMaxScore());
    EXPECT_TRUE(paid[1].rewarded);
    EXPECT_GE(paid[1].amount, GameConfig::MegaChestMinScore());
    EXPECT_LE(paid[1].amount, GameConfig::MegaChestMaxScore());
    EXPECT_TRUE(paid[0].primary);
}

TEST_F(ChestRoomTest, DecliningMoreKeysFinishesTheRoom) {
    r.room->Open();
    for (int i = 0; i < 3; ++i) Tap(r.chests[static_cast<size_t>(i)]);
    EXPECT_TRUE(r.watch->gameObject()->activeSelf());
    EXPECT_TRUE(r.noThanks->gameObject()->activeSelf());
    Tap(r.chests[3]);
    EXPECT_EQ(paid.size(), 3u) << "no key left";
    EXPECT_EQ(finished, 0);
    r.room->OnNoThanksClicked();
    EXPECT_EQ(finished, 1);
}

TEST_F(ChestRoomTest, ThreeMoreKeysForAnAdThenTheRoomFinishesOneSecondAfterTheLast) {
    engine::Time::set_timeScale(0.f);
    r.room->Open();
    for (int i = 0; i < 3; ++i) Tap(r.chests[static_cast<size_t>(i)]);
    auto& ads = s.scene.services.ads();
    r.room->OnWatchAdClicked();
    ASSERT_EQ(ads.Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(ads.calls().back().from, "3MoreKeys");
    ads.FinishRewarded(AdResult::REWARD);
    EXPECT_TRUE(r.room->ExtraKeysGiven());
    EXPECT_EQ(r.room->KeysLeft(), 3);
    EXPECT_FALSE(r.watch->gameObject()->activeSelf());

    for (int i = 3; i < 6; ++i) Tap(r.chests[static_cast<size_t>(i)]);
    EXPECT_FALSE(r.watch->gameObject()->activeSelf()) << "no second offer";
    tw.StepSeconds(0.9);
    EXPECT_EQ(finished, 0);
    tw.StepSeconds(0.2);
    EXPECT_EQ(finished, 1) << "1 s after the last extra key, at time scale 0";

    // Opening again starts from scratch.
    r.room->Close();
    r.room->Open();
    EXPECT_FALSE(r.room->ExtraKeysGiven());
    EXPECT_FALSE(r.chests[0]->IsOpened());
}

TEST_F(ChestRoomTest, AnUnwatchedAdGivesNoKeys) {
    r.room->Open();
    for (int i = 0; i < 3; ++i) Tap(r.chests[static_cast<size_t>(i)]);
    r.room->OnWatchAdClicked();
    s.scene.services.ads().FinishRewarded(AdResult::CLOSE);
    EXPECT_FALSE(r.room->ExtraKeysGiven());
    EXPECT_EQ(r.room->KeysLeft(), 0);
    EXPECT_TRUE(r.watch->gameObject()->activeSelf());
}

// --- key bubble -------------------------------------------------------------------------------

class KeyBubbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* overlayObject = s.scene.UI("KeyBubble", s.scene.overlays, false);
        overlay = overlayObject->AddComponent<UI::Overlays::Floating3DRewardedKeyBubbleOverlayUI>();
        auto* elementObject = tw.Make("Bubble", s.scene.floatingParent);
        bubble = elementObject->AddComponent<UI::Overlays::Floating3DRewardedKeyBubbleUIElement>();
        collider = elementObject->AddComponent<engine::SphereCollider>();
        key = tw.Make("Key", elementObject);
        Author(overlay, {{"Floating3DItemOverlayUiElement", "bubble"}}, {{"bubble", bubble}});
        Author(bubble, {{"_keyObject", "key"}, {"_collider", "collider"}, {"_speed", 2.0}},
               {{"key", key}, {"collider", collider}});
        s.Start();
        UI::Overlays::Floating3DRewardedKeyBubbleUIElement::Popped.Add(
            [this](UI::Overlays::Floating3DItemOverlayUIElement* e) { popped.push_back(e); });
    }
    std::vector<bool> DuringLevelFlags() {
        std::vector<bool> flags;
        for (auto& e : s.scene.services.analytics().events())
            if (e.name == "GD_KeyBalloon_Pop") flags.push_back(*e.parameters->Find("DuringLevel")->get<bool>());
        return flags;
    }

    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
    UI::Overlays::Floating3DRewardedKeyBubbleOverlayUI* overlay = nullptr;
    UI::Overlays::Floating3DRewardedKeyBubbleUIElement* bubble = nullptr;
    engine::SphereCollider* collider = nullptr;
    engine::GameObject* key = nullptr;
    std::vector<UI::Overlays::Floating3DItemOverlayUIElement*> popped;
};

TEST_F(KeyBubbleTest, TheOverlayIsRegisteredUnderTheKeyBubbleKind) {
    EXPECT_EQ(s.scene.ui->GetOverlayUI<UI::Overlays::Floating3DRewardedKeyBubbleOverlayUI>(
                  OverlayTypes::Floating3DRewardedKeyOverlayUI),
              overlay);
}

TEST_F(KeyBubbleTest, ATapPopsTheBubbleOnce) {
    overlay->ResetBubble();
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    ASSERT_NE(bubble->CurrentLeg(), nullptr);
    EXPECT_TRUE(bubble->CurrentLeg()->HasActiveTween()) << "floating";
    EXPECT_TRUE(collider->enabled());

    engine::PointerEventData data;
    bubble->OnPointerDown(data);
    bubble->OnPointerDown(data);
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_EQ(popped[0], bubble);
    EXPECT_EQ(DuringLevelFlags(), std::vector<bool>{true});
    EXPECT_TRUE(bubble->IsPopped());
    EXPECT_FALSE(collider->enabled());
    EXPECT_FALSE(bubble->CurrentLeg()->HasActiveTween()) << "floating stopped";
    EXPECT_EQ(bubble->KeyObject(), key);

    EXPECT_FALSE(overlay->PopIfNotPopped());
    EXPECT_EQ(popped.size(), 1u);
}

TEST_F(KeyBubbleTest, PopIfNotPoppedPopsOutsideThePlayAndResetMakesItPoppableAgain) {
    overlay->ResetBubble();
    EXPECT_TRUE(overlay->PopIfNotPopped());
    EXPECT_EQ(DuringLevelFlags(), std::vector<bool>{false});
    key->SetActive(false);  // the key manager hides the key it handed on

    overlay->ResetBubble();
    EXPECT_TRUE(key->activeSelf());
    EXPECT_FALSE(bubble->IsPopped());
    EXPECT_FALSE(bubble->IsBlocked());
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(overlay->PopIfNotPopped());
    EXPECT_EQ(popped.size(), 2u);
}

// --- key slots --------------------------------------------------------------------------------

class KeySlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* overlayObject = tw.Make("KeySlots", s.scene.floatingParent);
        overlayObject->SetActive(false);
        slots = overlayObject->AddComponent<UI::Overlays::KeySlotsRect3DOverlayUI>();
        std::map<std::string, engine::Object*> refs{{"camera", s.scene.overlayCamera}};
        engine::Json slotList = engine::Json::array(), keyList = engine::Json::array();
        for (int i = 0; i < 3; ++i) {
            auto* slot = tw.Make("Slot" + std::to_string(i), overlayObject);
            slot->transform()->set_position({-1.f + static_cast<float>(i), 4.f, 10.f});
            auto* slotKey = tw.Make("SlotKey", slot);
            slotKey->SetActive(false);
            slotTransforms.push_back(slot->transform());
            slotKeys.push_back(slotKey);
            refs["s" + std::to_string(i)] = slot;
            refs["k" + std::to_string(i)] = slotKey;
            slotList.push_back("s" + std::to_string(i));
            keyList.push_back("k" + std::to_string(i));
        }
        flying = tw.Make("FlyingKey", overlayObject);
        refs["flying"] = flying;
        Author(slots,
               {{"_keySlots", slotList},
                {"_slotKeys", keyList},
                {"_flyingKey", "flying"},
                {"_overlayCamera", "camera"},
                {"_flyTime", 0.5}},
               refs);
        s.Start();
        s.scene.ui->OpenOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
    }

    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
    UI::Overlays::KeySlotsRect3DOverlayUI* slots = nullptr;
    std::vector<engine::Transform*> slotTransforms;
    std::vector<engine::GameObject*> slotKeys;
    engine::GameObject* flying = nullptr;
};

TEST_F(KeySlotsTest, AKeyFliesFromItsObjectIntoItsSlotWhateverTheTimeScale) {
    engine::Time::set_timeScale(0.f);
    auto* source = tw.Make("BubbleKey");
    source->transform()->set_position({3.f, -2.f, 10.f});
    int done = 0;
    slots->PlaceKey(1, source, [&] { ++done; });
    EXPECT_TRUE(flying->activeSelf());
    EXPECT_EQ(flying->transform()->position(), engine::Vector3(3.f, -2.f, 10.f));
    tw.StepSeconds(0.6);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(flying->activeSelf());
    EXPECT_TRUE(slotKeys[1]->activeSelf());
    EXPECT_EQ(slots->FilledSlotCount(), 1);
    EXPECT_NEAR(glm::distance(flying->transform()->position(), slotTransforms[1]->position()), 0.f,
                1e-4);
}

TEST_F(KeySlotsTest, AKeyFromTheScreenStartsUnderThatScreenPoint) {
    const engine::Vector3 screen{100.f, 200.f, 3.f};
    slots->PlaceKey(0, screen, engine::Quaternion(1, 0, 0, 0), nullptr);
    const engine::Vector3 back =
        s.scene.overlayCamera->WorldToScreenPoint(flying->transform()->position());
    EXPECT_NEAR(back.x, screen.x, 0.05f);
    EXPECT_NEAR(back.y, screen.y, 0.05f);
    tw.StepSeconds(0.6);
    EXPECT_TRUE(slotKeys[0]->activeSelf());
}

TEST_F(KeySlotsTest, ASlotOutOfRangeIsRefused) {
    engine::testing::ExpectError expected("KeySlotsRect3DOverlayUI: no key slot 3");
    int done = 0;
    slots->PlaceKey(3, flying, [&] { ++done; });
    tw.StepSeconds(0.6);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(tw.log().Contains("no key slot 3"));
}

TEST_F(KeySlotsTest, OpeningShowsTheSavedKeys) {
    Managers::RewardedKeysManager::BubblePopped.Raise();
    Managers::RewardedKeysManager::BubblePopped.Raise();
    ASSERT_EQ(Managers::GameDataManager::KeyCount(), 2);
    s.scene.ui->CloseOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
    s.scene.ui->OpenOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
    EXPECT_EQ(slots->FilledSlotCount(), 2);
    EXPECT_TRUE(slotKeys[0]->activeSelf());
    EXPECT_TRUE(slotKeys[1]->activeSelf());
    EXPECT_FALSE(slotKeys[2]->activeSelf());
}

// --- money bubble -----------------------------------------------------------------------------

struct MoneyCase {
    OverlayTypes overlay;
    AdResult result;
    bool pays;
};

class MoneyBubbleTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyBubbleTest, AWatchedAdPaysFiveHundredOfTheOverlaysMoney) {
    const MoneyCase c = GetParam();
    engine::testing::TestWorld tw;
    MiniGameScene s(tw);
    auto* overlayObject = s.scene.UI(ToString(c.overlay), s.scene.overlays, false);
    auto* overlay = overlayObject->AddComponent<UI::Overlays::Floating3DItemOverlayUI>();
    auto* bubble = tw.MakeWith<UI::Overlays::Floating3DRewardedMoneyBubbleUIElement>("Bubble",
                                                                                      overlayObject);
    Author(overlay, {{"_type", ToString(c.overlay)}, {"Floating3DItemOverlayUiElement", "b"}},
           {{"b", bubble}});
    s.Start();
    struct Pay {
        int amount;
        bool secondary;
        FeedbackList feedback;
    };
    std::vector<Pay> pays;
    UI::Overlays::Floating3DRewardedMoneyBubbleUIElement::RewardedWatched.Add(
        [&](int a, bool sec, const FeedbackList& f) { pays.push_back({a, sec, f}); });

    engine::PointerEventData data;
    bubble->OnPointerDown(data);
    auto& ads = s.scene.services.ads();
    ASSERT_EQ(ads.Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(ads.calls().back().from, "MoneyBubble" + ToString(c.overlay));
    BC_AdUtility::OnRewardedAdWatched.Raise("unit", "3MoreKeys", AdResult::REWARD);
    EXPECT_TRUE(pays.empty()) << "another placement";
    ads.FinishRewarded(c.result);
    if (!c.pays) {
        EXPECT_TRUE(pays.empty());
        return;
    }
    ASSERT_EQ(pays.size(), 1u);
    EXPECT_EQ(pays[0].amount, 500);
    EXPECT_EQ(pays[0].secondary,
              c.overlay == OverlayTypes::Floating3DRewardedSecondaryMoneyOverlayUI);
    EXPECT_EQ(pays[0].feedback, FeedbackList{FeedbackType::ImageParticleFeedback});
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, MoneyBubbleTest,
    ::testing::Values(
        MoneyCase{OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI, AdResult::REWARD, true},
        MoneyCase{OverlayTypes::Floating3DRewardedSecondaryMoneyOverlayUI, AdResult::REWARD, true},
        MoneyCase{OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI, AdResult::CLOSE, false},
        MoneyCase{OverlayTypes::Floating3DRewardedSecondaryMoneyOverlayUI, AdResult::ERROR, false}));

TEST(MoneyBubbleNoVideoTest, WithoutAVideoNothingIsShown) {
    engine::testing::TestWorld tw;
    MiniGameScene s(tw);
    auto* bubble = tw.MakeWith<UI::Overlays::Floating3DRewardedMoneyBubbleUIElement>("Bubble");
    s.Start();
    s.scene.services.ads().rewardedReady = false;
    engine::PointerEventData data;
    bubble->OnPointerDown(data);
    EXPECT_EQ(s.scene.services.ads().Count("ShowRewardedVideo"), 0);
}

}  // namespace
