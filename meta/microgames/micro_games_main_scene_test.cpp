// The shipped main scene with levels of our own test minigame that has rewarded items, played
// under orders that put micro-games around them: the gift box before the first and the wheel
// after it, the priced item before the second. Drawn by the GL renderer and played by taps; the
// frames go to $BRAMBLE_SCREENSHOT_DIR (else the test's temporary folder) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "core/game/game_config.h"
#include "core/game/game_data_base.h"
#include "core/game/game_data_manager.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/levels/micro_game_system_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/levels/testgame/test_game_manager.h"
#include "core/meta_services/mystery_box.h"
#include "core/meta_services/rewarded_wheel.h"
#include "core/meta_services/sashimi_with_money.h"
#include "core/meta_services/slice.h"
#include "core/meta_services/soft_wheel.h"
#include "core/meta_services/wheel_3d_button.h"
#include "core/meta_services/wheel_of_fortune_level_manager.h"
#include "core/meta_services/wheel_of_fortune_manager.h"
#include "core/testing/mini_game_scene.h"
#include "engine/backend/input_replay.h"
#include "engine/backend/png.h"
#include "engine/backend/sdl_backend.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/pointer_raycaster.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "services/testing/recording_services.h"

namespace {

using engine::Json;

// Builds the game from the shipped scene file rather than a reduced test scene. SetUp edits the
// scene's JSON in memory, registers it as a template and instantiates it; the tests then only step
// frames, inject touches and read state or pixels. Micro-games are found through the live host on
// each call, because they come and go while a test runs.
class ItemOfferMainSceneTest : public ::testing::Test {
protected:
    static constexpr int kW = 450, kH = 800;
    // The order matters: the backend comes first, preferences move to memory before the money is
    // written to them, and the level orders and money are in place before the scene is
    // instantiated at the end.
    void SetUp() override {
        backend = engine::SdlBackend::Create(engine::SdlBackend::Headless(kW, kH));
        ASSERT_NE(backend, nullptr);
        engine::PlayerPrefs::UseInMemory();
        // "Db" is outside the built-in order: a level of a test minigame with one sprite and
        // one object for item 1.
        const std::string game = core::testing::TestGameVariant(
            "OfferedGame", {{"_gameType", "SlapKing"},
                            {"_hasRewardedObjects", true},
                            {"ObjectPrizeForSashimiWithMoney", 150},
                            {"RewardedObjectsShowIs2D", true},
                            {"RewardedObjectsShowIs3D", true},
                            {"RewardedObjectSpritesHideable", {{"Object", {"golden_hand"}}}},
                            {"RewardedGameObjectsHideable", {{"Object", {"./Target"}}}}});
        // As the order "2Db3","4Db" reads: the gift box before the first level and the wheel
        // after it, the priced item before the second.
        GameConfig::SetLevelOrder({LevelIDs::Db, LevelIDs::Db});
        // Each entry is a micro-game kind plus one, matched to the level at the same position, and
        // -1 means none. So {2, 4} puts kind 1 before the first level and kind 3 before the
        // second, while {3, -1} puts kind 2 after the first level and nothing after the second.
        GameConfig::SetFrontMicroGameOrder({2, 4});
        GameConfig::SetEndMicroGameOrder({3, -1});
        engine::PlayerPrefs::SetInt(GameDataBase::SCOREKEY, kStoredMoney);
        engine::InstallPhysicsPointerRaycaster();
        std::ifstream in(engine::Content::FilePath("scenes/main.json"));
        Json scene = Json::parse(in);
        // A reference, so the edits below change the parsed scene itself; the same node is
        // registered as the template afterwards. Only the first root object is used.
        Json& root = scene["objects"][0];
        for (auto& c : root["components"]) {
            if (c["type"] != "GameManager") continue;
            // First in the list, ahead of the shipped game of its kind: the host builds the
            // first template of a level's kind.
            auto& prefabs = c["fields"]["MiniGamesPrefabList"]["MiniGamePrefabs"];
            prefabs.insert(prefabs.begin(), game);
            // The ID has to match the one in the level order set above, and the kind has to match
            // the _gameType of the test minigame, or the level would not lead to it.
            c["fields"]["LevelManagerLevelList"]["Levels"].push_back(
                {{"_levelName", "Db"},
                 {"_miniGameLevelIndex", 0},
                 {"_levelID", "Db"},
                 {"_miniGameType", "SlapKing"}});
        }
        engine::Content::AddTemplate("test/main_scene_offer.json", {{"template", root}});
        ASSERT_NE(engine::Content::Instantiate(engine::TemplateRef{"test/main_scene_offer.json"}),
                  nullptr);
    }

    void TearDown() override { engine::UninstallPhysicsPointerRaycaster(); }

    // Tests the condition before each step, so one that already holds costs no frame, and once
    // more after the last step. The limit is counted in sixtieths of a second: 2 allows about 120
    // frames. It returns false on timeout, and the caller decides whether that is fatal.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += 1.0 / 60) {
            if (done()) return true;
            tw.StepFrame();
        }
        return done();
    }
    GameMechBehaviours::MiniGames::MicroGameManager* Micro() {
        auto* host = Managers::MicroGameSystemManager::Instance();
        return host ? host->CurrentMicroGameManager() : nullptr;
    }
    // The path is relative to the open micro-game's own transform. Gives null both when no
    // micro-game is open and when the path leads nowhere.
    engine::GameObject* InMicro(const std::string& path) {
        auto* t = Micro() ? Micro()->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // Needs an object with a Graphic. The centre is taken once, so press and release land on the
    // same point even if the card moves in between. A frame is stepped between them so that the
    // press is seen before the release; three more let the click take effect.
    void Tap(engine::GameObject* go) {
        const engine::Vector2 at = go->GetComponent<engine::Graphic>()->ScreenRect().center();
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
        tw.StepFrame();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
        for (int frame = 0; frame < 3; ++frame) tw.StepFrame();
    }
    // Steps a frame before presenting, so the picture is one frame later than the state at the
    // call. The size read back is dropped; callers index the pixels as kW by kH.
    std::vector<engine::Color32> Frame() {
        tw.StepFrame();
        backend->Present();
        int w = 0, h = 0;
        return backend->ReadFrame(w, h);
    }
    // A failed write marks the test as failed but lets it run on, since the pictures are not
    // needed by later checks.
    void Save(const std::vector<engine::Color32>& px, const std::string& name) {
        const char* dir = std::getenv("BRAMBLE_SCREENSHOT_DIR");
        const std::string path = (dir ? std::string(dir) : ::testing::TempDir()) + "/" + name;
        EXPECT_TRUE(engine::WritePng(path, px, kW, kH)) << path;
    }
    // Sum of the red, green and blue distances, from 0 to 765; alpha is left out. Two colours that
    // differ by 10 in red and 5 in blue give 15.
    static int Difference(engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    // A 3D object tapped where the micro-game's camera shows it.
    void TapSeen(engine::GameObject* go) {
        // Projects the object's position to the screen and requires it to be the front hit there,
        // so a covered button fails with the name of what covers it. The fatal checks leave only
        // this helper; the calling test goes on after them.
        auto* camera = Micro()->MicroGameCamera();
        const engine::Vector3 s = camera->WorldToScreenPoint(go->transform()->position());
        const engine::Vector2 at{s.x, s.y};
        auto hits = engine::EventSystem::current()->RaycastAll(at);
        ASSERT_FALSE(hits.empty()) << go->name() << " is not under its own point";
        ASSERT_EQ(hits.front().gameObject, go) << hits.front().gameObject->name() << " covers it";
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
        tw.StepFrame();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
        for (int frame = 0; frame < 3; ++frame) tw.StepFrame();
    }
    // Null while no micro-game is open or the open one is of another class, which lets StepUntil
    // poll it from before the wheel appears.
    GameMechBehaviours::MicroGames::WheelOfFortuneLevelManager* WheelSet() {
        auto* wheel = dynamic_cast<GameMechBehaviours::MicroGames::WheelOfFortuneManager*>(Micro());
        return wheel ? wheel->CurrentLevel() : nullptr;
    }
    engine::GameObject* Find(const std::string& name) {
        return engine::FindByNameOrPath(tw.world(), name);
    }
    void TapNamed(const std::string& name) {
        auto* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        Tap(go);
    }

    // Covers the 150 price of the second level's item even if the wheel pays nothing.
    static constexpr int kStoredMoney = 400;
    // Members are destroyed in reverse order, so the world goes first, while the backend and the
    // recorded services still exist.
    services::testing::RecordingServices services;
    std::unique_ptr<engine::SdlBackend> backend;
    engine::testing::TestWorld tw;
};

TEST_F(ItemOfferMainSceneTest, TheGiftBoxIsDrawnDeclinedByATapAndTheLevelPlaysOn) {
    ASSERT_TRUE(
        StepUntil([&] { return Micro() && Micro()->gameObject()->activeInHierarchy(); }, 10))
        << "the gift box did not open";
    auto* box = dynamic_cast<GameMechBehaviours::MicroGames::MysteryBox*>(Micro());
    ASSERT_NE(box, nullptr);
    // The index of the item on offer, the one the test minigame has an object for; the item checks
    // below use the same index.
    EXPECT_EQ(box->ItemToChange(), 1);
    // The card grows in on unscaled time while the game stands still.
    tw.StepSeconds(0.6);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    const auto px = Frame();
    Save(px, "gift_box.png");
    auto* watch = InMicro("Canvas/Card/Watch");
    ASSERT_NE(watch, nullptr);
    const engine::Vector2 at = watch->GetComponent<engine::Graphic>()->ScreenRect().center();
    // Pixels are stored row by row: a centre at (225, 400) is index 400 * 450 + 225 = 180225. The
    // tolerance of 40 is shared by three channels, which leaves room for blending but not for
    // another colour.
    EXPECT_LT(Difference(px[static_cast<size_t>(at.y) * kW + static_cast<size_t>(at.x)],
                         engine::Color32{0x2f, 0xa8, 0x4f, 0xff}),
              40)
        << "the watch button is drawn";

    // Closing may deactivate the box or destroy it. The Ref turns null on destruction, so the wait
    // below can test for both, which a raw pointer could not.
    engine::Ref<engine::GameObject> alive(box->gameObject());
    Tap(InMicro("Canvas/Card/NoThanks"));
    ASSERT_TRUE(StepUntil([&] { return !alive || !alive->activeSelf(); }, 2))
        << "the closing animation ends the box";
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // Declining must leave the offered item locked; only a win may change it.
    EXPECT_EQ(GameManager::RewardedObjectManager()->GetItemData(MiniGameTypes::SlapKing, 1),
              Managers::ItemStatus::Lock);
    auto* game = Managers::MiniGameSystemManager::CurrentMiniGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->gameObject()->activeInHierarchy()) << "the level plays on";
}

TEST_F(ItemOfferMainSceneTest, GiftBoxWheelAndPricedItemAcrossTwoLevels) {
    // Taps on 3D objects the game reads itself (no pointer handler pressed) send analytics
    // events with the finger down, and the progress tracing says it found no control for it.
    engine::testing::ExpectError untracked("NO USABLE TOUCH FOUND FOR TOUCH INDEX 0");
    using Managers::GameDataManager;
    using Managers::ItemStatus;
    // Fetches the manager anew on each use instead of holding a pointer across the level change.
    auto items = [] { return GameManager::RewardedObjectManager(); };
    // Read before the win, so the later check can expect exactly one level of progress.
    const int startLevel = GameDataManager::CurrentLevel();
    ASSERT_TRUE(
        StepUntil([&] { return Micro() && Micro()->gameObject()->activeInHierarchy(); }, 10));
    tw.StepSeconds(0.6);
    {
        engine::Ref<engine::GameObject> box(Micro()->gameObject());
        Tap(InMicro("Canvas/Card/NoThanks"));
        ASSERT_TRUE(StepUntil([&] { return !box || !box->activeSelf(); }, 2));
    }
    auto* game = dynamic_cast<GameMechBehaviours::MiniGames::TestGame::TestGameManager*>(
        Managers::MiniGameSystemManager::CurrentMiniGameManager());
    ASSERT_NE(game, nullptr);
    game->Win();
    ASSERT_TRUE(StepUntil([&] { return WheelSet() != nullptr; }, 5)) << "no wheel after the win";
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    tw.StepSeconds(0.6);
    Save(Frame(), "wheel_free.png");

    // The free spin, by a tap on the spin button; it pays the slice it stops on.
    const int beforeSpin = GameDataManager::Score();
    TapSeen(WheelSet()->TurnButton->gameObject());
    ASSERT_TRUE(WheelSet()->SoftWheel->rotateStarted);
    ASSERT_TRUE(StepUntil(
        [&] {
            // Both halves are needed: a slice must have been chosen and the rotation must have
            // ended before the payment is compared.
            return WheelSet()->SoftWheel->SelectedSlice() && !WheelSet()->SoftWheel->rotateStarted;
        },
        6));
    const int paid = WheelSet()->SoftWheel->SelectedSlice()->Money();
    EXPECT_EQ(GameDataManager::Score(), beforeSpin + paid);
    auto* manager = dynamic_cast<GameMechBehaviours::MicroGames::WheelOfFortuneManager*>(Micro());
    // The same wheel micro-game stays open and moves from its free set to the rewarded one, so
    // CurrentLevel gives a different set from here on.
    ASSERT_TRUE(StepUntil([&] { return manager->CurrentIsRewarded(); }, 3));
    tw.StepSeconds(0.4);
    Save(Frame(), "wheel_mega.png");
    EXPECT_TRUE(WheelSet()->RewardedWheel->Slices[0]->CarriesItem());

    // The mega spin declined.
    engine::Ref<engine::GameObject> wheel(Micro()->gameObject());
    TapSeen(WheelSet()->NoThanksButton->gameObject());
    ASSERT_TRUE(StepUntil([&] { return !wheel || !wheel->activeSelf(); }, 2));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(items()->GetItemData(MiniGameTypes::SlapKing, 1), ItemStatus::Lock);
    const int afterWheel = GameDataManager::Score();
    // A lower bound, because the score may also hold money earned outside the spin. The spin's own
    // payment was compared exactly above.
    EXPECT_GE(afterWheel, kStoredMoney + paid);

    // On to the next level, whose priced item is bought with money.
    ASSERT_TRUE(StepUntil(
        [&] {
            // The cast keeps the wait from ending on a micro-game of another class, and the second
            // half keeps it from ending before the offer is shown.
            return dynamic_cast<GameMechBehaviours::MicroGames::SashimiWithMoney*>(Micro()) &&
                   Micro()->gameObject()->activeInHierarchy();
        },
        10))
        << "no priced item before the second level";
    EXPECT_EQ(GameDataManager::CurrentLevel(), startLevel + 1);
    const int beforeBuy = GameDataManager::Score();
    tw.StepSeconds(0.6);
    Save(Frame(), "priced_item.png");
    Tap(InMicro("Canvas/Card/Watch"));
    // The price is the test minigame's ObjectPrizeForSashimiWithMoney: a score of 450 would drop
    // to 300. It is taken at the tap, before the closing animation has ended.
    EXPECT_EQ(GameDataManager::Score(), beforeBuy - 150);
    EXPECT_EQ(items()->GetItemData(MiniGameTypes::SlapKing, 0), ItemStatus::Unlock);
    // The bought item becomes the selected one, and item 0 falls back to merely unlocked.
    EXPECT_EQ(items()->GetItemData(MiniGameTypes::SlapKing, 1), ItemStatus::Selected);
    engine::Ref<engine::GameObject> offer(Micro()->gameObject());
    ASSERT_TRUE(StepUntil([&] { return !offer || !offer->activeSelf(); }, 2));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // Checks that the purchase was stored and not just held in memory. The -1 default makes a key
    // that was never written fail.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameDataBase::SCOREKEY, -1), GameDataManager::Score());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SlapKing_1", -1),
              static_cast<int>(ItemStatus::Selected));
}

}  // namespace
