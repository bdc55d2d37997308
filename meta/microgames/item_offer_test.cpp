// The item offers over a minigame of our own with two rewarded items: which item is offered and
// shown, what a won, bought or declined offer does to the items and the money, and that it
// closes once.
#include <gtest/gtest.h>

#include <string>

#include "core/game/game_config.h"
#include "core/game/game_data_base.h"
#include "core/game/game_data_manager.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/levels/micro_game_system_manager.h"
#include "core/meta_services/item_offer_micro_game.h"
#include "core/meta_services/sashimi_with_money.h"
#include "core/testing/mini_game_scene.h"
#include "engine/content/content.h"
#include "engine/haptics/haptics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/sprite.h"
#include "engine/testing/recording_animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using core::testing::MiniGameScene;
using engine::Json;
using Managers::GameDataManager;
using Managers::ItemStatus;
namespace Micro = GameMechBehaviours::MicroGames;

// An offer card with its buttons, picture, name and price, as the main scene's are wired.
std::string OfferTemplate(const std::string& type, const std::string& microKind, bool card2D) {
    // The "." paths point at the card's own object and "./Canvas/..." at its children, so the
    // names used here must match the tree built below.
    Json fields{{"_microGameType", microKind},
                {"Is2DGame", card2D},
                {"_animator", "."},
                {"_animEventTrigger", "."},
                {"_canvas", "./Canvas"},
                {"_rewardedButton", "./Canvas/Watch"},
                {"_noThanksButton", "./Canvas/NoThanks"},
                {"_changeableShowRewardedObjectImage", "./Canvas/Item"},
                {"_changeableShowRewardedObjectName", "./Canvas/Name"}};
    // Only the priced card has a price field to fill; the Price text object exists on all cards
    // but is left unwired on the others.
    if (type == "SashimiWithMoney") fields["_moneyText"] = "./Canvas/Price";
    // Builds a child object with a single component, which is all that the buttons, the picture
    // and the texts need.
    auto child = [](const std::string& name, const std::string& component) {
        return Json{{"name", name}, {"components", Json::array({{{"type", component}}})}};
    };
    // The root is authored inactive, so the card is not showing until the game opens it. The
    // recording animator takes the place of a real one: it notes triggers, and the tests fire the
    // finish events themselves.
    Json root{{"name", type},
              {"active", false},
              {"components", Json::array({{{"type", type}, {"fields", fields}},
                                          {{"type", "RecordingAnimator"}},
                                          {{"type", "AnimEventTriggerDetector"}}})},
              {"children",
               Json::array({{{"name", "Canvas"},
                             {"components", Json::array({{{"type", "Canvas"}}})},
                             {"children",
                              Json::array({child("Watch", "Button"), child("NoThanks", "Button"),
                                           child("Item", "Image"), child("Name", "Text"),
                                           child("Price", "Text")})}}})}};
    // The type is part of the path, so templates for different cards do not replace one another.
    const std::string path = "templates/testgame/offer_" + type + ".json";
    engine::Content::AddTemplate(path, Json{{"template", root}});
    return path;
}

// Counts the recorded calls of one kind so far. The recorder is shared, so callers compare with a
// count taken earlier instead of expecting an absolute number.
int Haptics(engine::HapticKind kind) {
    int n = 0;
    for (const auto& c : engine::Haptics::recorder().calls())
        if (c.op == engine::HapticCall::Op::Haptic && c.kind == kind) ++n;
    return n;
}

// What differs between the cards, so that one test body can run against each of them.
struct OfferKind {
    const char* type;
    const char* microKind;
    int order;  // the order's value: the micro-game kind + 1
    bool card2D;
    const char* offerEvent;
    const char* declineEvent;
};

// The one card here that shows items as objects; it depends on the minigame offering a 3D form.
const OfferKind kBox{"MysteryBox",
                     "MysteryBox",
                     2,
                     false,
                     "UI_Button_Rewarded_GiftBox",
                     "UI_Button_GiftBox_NoThanks"};
// A 2D card won by watching an ad, so its reward arrives only with the ad's result.
const OfferKind kPop{"Sashimi",
                     "SashimiItemRW",
                     1,
                     true,
                     "UI_Button_Rewarded_ItemPop",
                     "UI_Button_ItemPop_NoThanks"};
// A 2D card paid for with money; taking it shows no rewarded video, which the shared test has to
// allow for.
const OfferKind kPriced{"SashimiWithMoney",   "SashimiItemWithMoney",   4, true,
                        "UI_Button_Item_Buy", "UI_Button_Item_NoThanks"};

class ItemOfferTest : public ::testing::Test {
protected:
    // A SlapKing level with one sprite and one object for item 1 and its price, with `money`
    // stored before the level opens.
    void Open(const OfferKind& kind, int money = 0, int prize = 120) {
        // The template, level list, order and stored money must all be in place before s.Start(),
        // because the offer is chosen as the first level opens.
        s.scene.game->MicroGamesPrefabList.MicroGamePrefabs.push_back(
            engine::TemplateRef{OfferTemplate(kind.type, kind.microKind, kind.card2D)});
        s.SetLevels({LevelIDs::Ba, LevelIDs::Ca}, MiniGameTypes::SlapKing);
        // Only the front slot names a card, so an offer found after the start is the one put
        // before the level.
        GameConfig::SetFrontMicroGameOrder({kind.order, -1});
        GameConfig::SetEndMicroGameOrder({-1, -1});
        // Both forms are switched on and item 1 has a sprite as well as an object, so 2D and 3D
        // cards alike get past the gate with the same level.
        s.SetTemplates({core::testing::TestGameVariant(
            "SlapOffer", {{"_gameType", "SlapKing"},
                          {"_hasRewardedObjects", true},
                          {"ObjectPrizeForSashimiWithMoney", prize},
                          {"RewardedObjectsShowIs2D", true},
                          {"RewardedObjectsShowIs3D", true},
                          {"RewardedObjectSpritesHideable", {{"Object", {"golden_hand"}}}},
                          {"RewardedGameObjectsHideable", {{"Object", {"./Target"}}}}})});
        // With 0 nothing is written, and the score keeps the value a fresh game gives it.
        if (money) engine::PlayerPrefs::SetInt(GameDataBase::SCOREKEY, money);
        s.Start();
    }
    // Null when no offer is open or the current micro-game is of another type. Some tests expect
    // exactly that, while the helpers below dereference the result and need an open offer.
    Micro::ItemOfferMicroGame* Offer() {
        auto* host = Managers::MicroGameSystemManager::Instance();
        return host ? dynamic_cast<Micro::ItemOfferMicroGame*>(host->CurrentMicroGameManager())
                    : nullptr;
    }
    engine::testing::RecordingAnimator* Animator() {
        return Offer()->GetComponent<engine::testing::RecordingAnimator>();
    }
    Managers::RewardedObjectManager* Items() { return GameManager::RewardedObjectManager(); }
    engine::Transform* Part(const std::string& path) { return Offer()->transform()->Find(path); }
    int Events(const std::string& name) { return s.scene.services.analytics().Count(name); }
    ItemStatus Item(int i) { return Items()->GetItemData(MiniGameTypes::SlapKing, i); }
    // Ends the closing animation by hand. Until it is called, the card has been told to close but
    // is still active.
    void Finish(const char* event) { Animator()->Fire("OnAnimEvent", std::string(event)); }

    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
};

TEST_F(ItemOfferTest, TheCardShowsTheLockedItemsSpriteAndItsName) {
    Open(kPop);
    auto* offer = Offer();
    ASSERT_NE(offer, nullptr);
    // Item 0 starts as Selected, so the search for a locked item has to pass over it and stop at
    // index 1.
    EXPECT_EQ(offer->ItemToChange(), 1) << "item 1 is the only locked one";
    auto* image = Part("Canvas/Item")->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->name(), "golden_hand");
    EXPECT_EQ(Part("Canvas/Name")->gameObject()->GetComponent<engine::Text>()->text(),
              "golden_hand");
    // Compared as floats with a small tolerance, since 0.35 has no exact binary form.
    EXPECT_FLOAT_EQ(offer->MicroGameCanvas()->planeDistance(), 0.35f);
    EXPECT_TRUE(Animator()->WasTriggered("Start"));
}

TEST_F(ItemOfferTest, AnItemWithoutASpriteIsLoggedAndShowsNone) {
    // Does the set-up by hand, because Open() always gives item 1 a sprite. The 3D card is used
    // since this minigame has only the object form and a 2D card would not open.
    s.scene.game->MicroGamesPrefabList.MicroGamePrefabs.push_back(
        engine::TemplateRef{OfferTemplate("MysteryBox", "MysteryBox", false)});
    s.SetLevels({LevelIDs::Ba, LevelIDs::Ca}, MiniGameTypes::SlapKing);
    GameConfig::SetFrontMicroGameOrder({2, -1});
    GameConfig::SetEndMicroGameOrder({-1, -1});
    s.SetTemplates({core::testing::TestGameVariant(
        "SlapObjectsOnly", {{"_gameType", "SlapKing"},
                            {"_hasRewardedObjects", true},
                            {"RewardedObjectsShowIs3D", true},
                            {"RewardedGameObjectsHideable", {{"Object", {"./Target"}}}}})});
    s.Start();
    ASSERT_NE(Offer(), nullptr);
    // A missing sprite must not keep the offer from opening: the picture and the name are left
    // blank and the card is still there.
    EXPECT_EQ(Part("Canvas/Item")->gameObject()->GetComponent<engine::Image>()->sprite(), nullptr);
    EXPECT_EQ(Part("Canvas/Name")->gameObject()->GetComponent<engine::Text>()->text(), "");
}

// Runs its tests once for each card, on top of the same fixture.
class ItemOfferKindTest : public ItemOfferTest, public ::testing::WithParamInterface<OfferKind> {};

// Each card sends its own button event; a decline closes through "Close" and keeps the items.
TEST_P(ItemOfferKindTest, DecliningSendsTheCardsEventAndKeepsTheItems) {
    const OfferKind kind = GetParam();
    // 500 is more than the default price of 120, so the priced card opens too and a wrongly
    // charged decline would show in the score.
    Open(kind, 500);
    ASSERT_NE(Offer(), nullptr);
    Offer()->OnNoThanksClicked();
    EXPECT_EQ(Events(kind.declineEvent), 1);
    // The two triggers lead to different finish events, so setting the wrong one would end a
    // declined offer as a watched one.
    EXPECT_TRUE(Animator()->WasTriggered("Close"));
    EXPECT_FALSE(Animator()->WasTriggered("Open"));
    Finish("FinishUnwatched");
    EXPECT_EQ(Item(0), ItemStatus::Selected);
    EXPECT_EQ(Item(1), ItemStatus::Lock);
    EXPECT_EQ(GameDataManager::Score(), 500);
    // The offer stops time while it is open; closing has to start it again or the level would
    // stand still.
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_P(ItemOfferKindTest, TakingTheOfferSelectsTheNewItemAndUnlocksTheOldOne) {
    const OfferKind kind = GetParam();
    Open(kind, 500);
    ASSERT_NE(Offer(), nullptr);
    Offer()->OnRewardedPressed();
    EXPECT_EQ(Events(kind.offerEvent), 1);
    // Ad cards must wait for the REWARD before the item changes hands, whereas the priced card is
    // settled within the press itself, as 500 covers 120.
    if (std::string(kind.type) != "SashimiWithMoney") {
        EXPECT_EQ(Item(1), ItemStatus::Lock) << "nothing is won before the ad";
        s.scene.services.ads().FinishRewarded(AdResult::REWARD);
    }
    // Winning moves the selection: item 0 goes from Selected to Unlock, so it stays owned and just
    // one of the two is selected.
    EXPECT_EQ(Item(0), ItemStatus::Unlock);
    EXPECT_EQ(Item(1), ItemStatus::Selected);
    EXPECT_TRUE(Animator()->WasTriggered("Open"));
    // Kept from before the finish event, because Offer() looks up the current micro-game and may
    // no longer find this one after it closes.
    auto* offer = Offer();
    Finish("FinishWatched");
    EXPECT_FALSE(offer->gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(s.scene.services.analytics().Count("GD_LevelComplete"), 1);
}

// Names each run after its card type, so a failure tells which card it was.
INSTANTIATE_TEST_SUITE_P(Cards, ItemOfferKindTest, ::testing::Values(kBox, kPop, kPriced),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(ItemOfferTest, AnAdThatEndsWithoutARewardLeavesTheOfferOpen) {
    Open(kBox);
    auto& ads = s.scene.services.ads();
    Offer()->OnRewardedPressed();
    // CLOSE gives nothing but also must not use the offer up; the second press further down has to
    // be able to show another ad.
    ads.FinishRewarded(AdResult::CLOSE);
    EXPECT_EQ(Item(1), ItemStatus::Lock);
    EXPECT_FALSE(Animator()->WasTriggered("Open"));
    // A reward meant for another placement changes nothing either.
    Offer()->OnRewardedAdWatched("unit", "SlapKingSpinner", AdResult::REWARD);
    EXPECT_EQ(Item(1), ItemStatus::Lock);
    Offer()->OnRewardedPressed();
    ads.FinishRewarded(AdResult::REWARD);
    EXPECT_EQ(Item(1), ItemStatus::Selected);
}

TEST_F(ItemOfferTest, ASecondRewardAfterTheWinChangesNothingAndTheOfferClosesOnce) {
    Open(kPop);
    auto* offer = Offer();
    offer->OnRewardedPressed();
    s.scene.services.ads().FinishRewarded(AdResult::REWARD);
    // The player switches back while the closing animation plays; a late duplicate must not
    // undo that nor close again.
    Items()->SetItemData(MiniGameTypes::SlapKing, 1, ItemStatus::Unlock);
    Items()->SetItemData(MiniGameTypes::SlapKing, 0, ItemStatus::Selected);
    // Uses the offer's own placement, so the name check lets it through and only the memory of the
    // earlier win can turn it away.
    offer->OnRewardedAdWatched("unit", offer->RewardedPlacement(), AdResult::REWARD);
    EXPECT_EQ(Item(0), ItemStatus::Selected);
    int opens = 0;
    // Goes through all recorded calls, since WasTriggered would look the same for one "Open" as
    // for two.
    for (const auto& call : Animator()->calls())
        if (call.kind == engine::AnimatorCall::Kind::SetTrigger && call.name == "Open") ++opens;
    EXPECT_EQ(opens, 1);
    Finish("FinishWatched");
    EXPECT_EQ(s.scene.services.analytics().Count("GD_LevelComplete"), 1);
}

TEST_F(ItemOfferTest, BuyingWithExactlyThePriceLeavesNoMoney) {
    // Money and price are both 120, the boundary where a strict "more than" test would keep the
    // offer shut; paying takes the score to exactly 0.
    Open(kPriced, 120, 120);
    auto* offer = dynamic_cast<Micro::SashimiWithMoney*>(Offer());
    ASSERT_NE(offer, nullptr) << "a price equal to the money opens the offer";
    EXPECT_EQ(offer->Prize(), 120);
    EXPECT_EQ(Part("Canvas/Price")->gameObject()->GetComponent<engine::Text>()->text(), "120");
    const int soft = Haptics(engine::HapticKind::SoftImpact);
    auto& ads = s.scene.services.ads();
    // Taken before the press, as the start of the level may already have shown an interstitial;
    // only the one added by the purchase counts.
    const int interstitials = ads.Count("ShowInterstitialAd");
    offer->OnRewardedPressed();
    EXPECT_EQ(GameDataManager::Score(), 0);
    EXPECT_EQ(Haptics(engine::HapticKind::SoftImpact), soft + 1);
    EXPECT_EQ(ads.Count("ShowInterstitialAd"), interstitials + 1);
    // The item was paid for with money, so no rewarded video may be asked for as well.
    EXPECT_EQ(ads.Count("ShowRewardedVideo"), 0);
    EXPECT_EQ(Item(1), ItemStatus::Selected);
}

TEST_F(ItemOfferTest, MoneySpentAfterOpeningOnlySendsTheBuyEvent) {
    Open(kPriced, 200, 120);
    // The offer opened with 200 against a price of 120; spending 150 leaves 50. The price
    // therefore has to be compared with the money again at the press, not only on opening.
    GameDataManager::OnSpendMoney(150);
    const int interstitials = s.scene.services.ads().Count("ShowInterstitialAd");
    Offer()->OnRewardedPressed();
    EXPECT_EQ(Events("UI_Button_Item_Buy"), 1);
    // Still the 50 left after spending: a refused purchase takes nothing, not even part of the
    // price, and does not push the score below 0.
    EXPECT_EQ(GameDataManager::Score(), 50);
    EXPECT_EQ(Item(1), ItemStatus::Lock);
    EXPECT_FALSE(Animator()->WasTriggered("Open"));
    EXPECT_EQ(s.scene.services.ads().Count("ShowInterstitialAd"), interstitials);
}

TEST_F(ItemOfferTest, APriceOfZeroNeverOpens) {
    // With 500 stored and an item still locked, the zero price is the only thing left that can
    // hold the offer back.
    Open(kPriced, 500, 0);
    EXPECT_EQ(Offer(), nullptr);
}

TEST_F(ItemOfferTest, NothingLockedNoOffer) {
    // Item 1 was won on an earlier day.
    engine::PlayerPrefs::SetString(
        Managers::RewardedObjectManager::REWARDED_OBJECT_DATA_FIRST_RUN_INIT, "True");
    // Statuses are stored as integers under the minigame's name and the item index. They are
    // written before Open(), since the items are read once the scene runs.
    engine::PlayerPrefs::SetInt("SlapKing_0", static_cast<int>(ItemStatus::Selected));
    engine::PlayerPrefs::SetInt("SlapKing_1", static_cast<int>(ItemStatus::Unlock));
    // The minigame still has rewarded items in a form this card can show, so the missing Lock
    // status alone keeps the offer away.
    Open(kPop);
    EXPECT_EQ(Offer(), nullptr);
}

}  // namespace
