// The shipped main scene with keys and money bubbles switched on for the B levels, played through
// scripted taps: three levels' key bubbles fill the bar, the third key opens the chest room, and
// the level goes on to its win after the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/game/chest_behaviour.h"
#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/meta_services/chest_opening_meta_mini_game_manager.h"
#include "core/meta_services/floating3d_rewarded_key_bubble_ui_element.h"
#include "core/meta_services/key_behaviour.h"
#include "core/meta_services/key_slot_rect3d_overlay_ui_element.h"
#include "core/meta_services/rewarded_chest_behaviour.h"
#include "core/ui/floating3d_rewarded_money_bubble_ui_element.h"
#include "core/ui/ui_manager.h"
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
using Managers::GameDataManager;

class ChestRoomMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::UseInMemory();
        // As the app does at start-up: pointer rays hit the scene's colliders.
        engine::InstallPhysicsPointerRaycaster();
        GameConfig::SetLevelOrder({LevelIDs::Ba, LevelIDs::Bb, LevelIDs::Bc});
        GameConfig::SetFrontMicroGameOrder({-1, -1, -1});
        GameConfig::SetEndMicroGameOrder({-1, -1, -1});
        GameConfig::SetKeyUsingGames({"B"});
        GameConfig::SetPrimaryMoneyBubbleGames({"B"});
        GameConfig::SetSecondaryMoneyBubbleGames({"B"});
        GameConfig::SetCanShowKeySlotsOverlay(true);
        std::ifstream in(engine::Content::FilePath("scenes/main.json"));
        Json scene = Json::parse(in);
        engine::Content::AddTemplate("test/main_scene.json", {{"template", scene["objects"][0]}});
        ASSERT_NE(engine::Content::Instantiate(engine::TemplateRef{"test/main_scene.json"}),
                  nullptr);
    }

    void TearDown() override { engine::UninstallPhysicsPointerRaycaster(); }

    engine::GameObject* Find(const std::string& name) {
        return engine::FindByNameOrPath(tw.world(), name);
    }
    // A press and release on the screen point, over a few frames.
    void TouchAt(const engine::Vector2& at) {
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
        tw.StepFrame();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
        for (int frame = 0; frame < 3; ++frame) tw.StepFrame();
    }
    // Taps an object by name the way `app --input` does.
    void Tap(const std::string& target) {
        ASSERT_NE(Find(target), nullptr) << target;
        std::string error;
        auto events = engine::ParseInputScript(
            "at " + std::to_string(engine::Time::unscaledTime()) + " tap " + target + "\n", error);
        ASSERT_TRUE(events) << error;
        engine::InputReplay replay(std::move(*events));
        for (int frame = 0; frame < 4; ++frame) {
            replay.Inject(tw.world(), engine::Time::unscaledTime() + tw.dt());
            tw.StepFrame();
        }
    }
    // Taps the object where `camera` shows it, once nothing drawn over it (a button, a
    // drifting bubble) takes the touch instead.
    void TapSeenBy(engine::Camera* camera, engine::GameObject* go,
                   const engine::Vector3& offset = engine::Vector3(0.f)) {
        engine::Vector2 at;
        const bool clear = StepUntil(
            [&] {
                const engine::Vector3 s =
                    camera->WorldToScreenPoint(go->transform()->position() + offset);
                at = {s.x, s.y};
                auto hits = engine::EventSystem::current()->RaycastAll(at);
                return !hits.empty() && hits.front().gameObject == go;
            },
            10);
        auto hits = engine::EventSystem::current()->RaycastAll(at);
        ASSERT_TRUE(clear) << go->name() << " stays covered by "
                           << (hits.empty() ? "nothing" : hits.front().gameObject->name()) << " at "
                           << at.x << "," << at.y;
        TouchAt(at);
    }
    void TapOverlayObject(engine::GameObject* go) {
        TapSeenBy(Find("OverlayCamera")->GetComponent<engine::Camera>(), go);
    }
    void TapChest(BaseChestBehaviour* chest) {
        // At the middle of the chest, not its foot.
        TapSeenBy(Find("RoomCamera")->GetComponent<engine::Camera>(), chest->gameObject(),
                  {0.f, 0.4f, 0.f});
    }
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += tw.dt()) {
            if (done()) return true;
            tw.StepFrame();
        }
        return done();
    }
    // IDFather's stamp buttons are grown and a man waits at the desk.
    bool Ready() {
        const bool ready = StepUntil(
            [this] {
                auto* b = Find("RealButton");
                auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
                return button && button->interactable() && b->activeInHierarchy();
            },
            10);
        tw.StepSeconds(0.3);
        return ready;
    }
    bool OverlayOpen(OverlayTypes t) {
        const auto open = Managers::UIManager::ActiveOverlayTypes();
        return std::find(open.begin(), open.end(), t) != open.end();
    }
    engine::GameObject* KeyBubble() { return Find("KeyBubble"); }
    ChestOpeningMetaMiniGameManager* Room() { return Managers::RewardedKeysManager::ChestRoom(); }
    // An object of the room, shown or not.
    engine::GameObject* InRoom(const std::string& path) {
        auto* t = Room()->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    bool SlotShowsKey(int i) {
        auto* slot = Find("Slot" + std::to_string(i));
        return slot &&
               slot->GetComponent<
                       UI::Overlays::Rect3DOverlayUIElements::KeySlotRect3DOverlayUIElement>()
                   ->IsKeyActive();
    }
    // Taps the level's key bubble and waits for its key to land in its slot.
    void CollectKey(int slot) {
        ASSERT_TRUE(OverlayOpen(OverlayTypes::Floating3DRewardedKeyOverlayUI));
        ASSERT_TRUE(KeyBubble()->activeInHierarchy());
        const int before = GameDataManager::KeyCount();
        TapOverlayObject(KeyBubble());
        // The third key empties the bar into the chest room at once.
        ASSERT_EQ(GameDataManager::KeyCount(), before == 2 ? 0 : before + 1)
            << "the tap missed the bubble";
        if (before < 2) {
            ASSERT_TRUE(StepUntil([&] { return SlotShowsKey(slot); }, 5));
        }
    }
    void NextLevel(int from) {
        ASSERT_TRUE(StepUntil([&] { return GameDataManager::CurrentLevel() > from; }, 10));
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
};

TEST_F(ChestRoomMainSceneTest, ThreeLevelsOfKeysOpenTheRoomAndTheLevelGoesOnToItsWin) {
    // Taps on 3D objects the game reads itself (no pointer handler pressed) send analytics
    // events with the finger down, and the progress tracing says it found no control for it.
    engine::testing::ExpectError untracked("NO USABLE TOUCH FOUND FOR TOUCH INDEX 0");
    const int startLevel = GameDataManager::CurrentLevel();
    auto& ads = services.ads();

    // Ba: the slots show at start, the key bubble and both money bubbles come with the play.
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(OverlayOpen(OverlayTypes::KeySlotsRect3DOverlayUI));
    EXPECT_TRUE(OverlayOpen(OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI));
    EXPECT_TRUE(OverlayOpen(OverlayTypes::Floating3DRewardedSecondaryMoneyOverlayUI));
    CollectKey(0);
    EXPECT_FALSE(KeyBubble()->transform()->Find("Key")->gameObject()->activeSelf())
        << "its key flew to the bar";

    // A money bubble paid by a watched ad.
    const int primaryBefore = GameDataManager::Score();
    const int secondaryBefore = GameDataManager::SecondaryScore();
    TapOverlayObject(Find("Floating3DRewardedPrimaryMoneyOverlayUI")
                         ->transform()
                         ->Find("MoneyBubble")
                         ->gameObject());
    ASSERT_TRUE(ads.rewardedShowing());
    EXPECT_EQ(ads.calls().back().from, "MoneyBubbleFloating3DRewardedPrimaryMoneyOverlayUI");
    ads.FinishRewarded(AdResult::REWARD);
    EXPECT_EQ(GameDataManager::Score(), primaryBefore + 500);
    EXPECT_EQ(GameDataManager::SecondaryScore(), secondaryBefore);
    EXPECT_TRUE(StepUntil(
        [&] { return !OverlayOpen(OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI); }, 2))
        << "its pop animation closes it";

    Tap("RealButton");
    NextLevel(startLevel);

    // Bb: the second key, then the fake and the real man.
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(OverlayOpen(OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI)) << "again";
    CollectKey(1);
    Tap("FakeButton");
    ASSERT_TRUE(Ready());
    Tap("RealButton");
    NextLevel(startLevel + 1);

    // Bc: the third key opens the chest room during the play.
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(SlotShowsKey(0) && SlotShowsKey(1));
    int closed = 0;
    Managers::RewardedKeysManager::RewardedGameClosed.Add([&] { ++closed; });
    CollectKey(2);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    ASSERT_TRUE(StepUntil([&] { return Room() && Room()->gameObject()->activeInHierarchy(); }, 2));
    EXPECT_FALSE(OverlayOpen(OverlayTypes::KeySlotsRect3DOverlayUI));
    EXPECT_FALSE(OverlayOpen(OverlayTypes::Floating3DRewardedKeyOverlayUI));

    // Three chests open with the three keys; the paid money lands when each opening ends.
    std::vector<ChestBehaviour*> chests;
    for (auto& chest : Room()->Chests())
        if (auto* normal = dynamic_cast<ChestBehaviour*>(chest.get())) chests.push_back(normal);
    ASSERT_EQ(chests.size(), 6u);
    const int roomPrimary = GameDataManager::Score();
    const int roomSecondary = GameDataManager::SecondaryScore();
    for (int i = 0; i < 3; ++i) {
        TapChest(chests[static_cast<size_t>(i)]);
        ASSERT_TRUE(chests[static_cast<size_t>(i)]->IsOpened()) << "the tap missed chest " << i;
    }
    auto* watch = InRoom("ChestRoomCanvas/WatchRewardedButton");
    ASSERT_TRUE(StepUntil([&] { return watch->activeInHierarchy(); }, 1));
    EXPECT_TRUE(InRoom("ChestRoomCanvas/NoThanksButton")->activeInHierarchy());
    tw.StepSeconds(1);  // the openings play at time scale 0
    EXPECT_EQ(
        GameDataManager::Score() - roomPrimary + GameDataManager::SecondaryScore() - roomSecondary,
        chests[0]->ContainingMoney() + chests[1]->ContainingMoney() + chests[2]->ContainingMoney());

    // The extra keys for an ad, three more chests, and the room leaves by itself.
    Tap("WatchRewardedButton");
    ASSERT_TRUE(ads.rewardedShowing());
    EXPECT_EQ(ads.calls().back().from, "3MoreKeys");
    ads.FinishRewarded(AdResult::REWARD);
    EXPECT_FALSE(InRoom("ChestRoomCanvas/NoThanksButton")->activeInHierarchy());
    for (int i = 3; i < 6; ++i) {
        TapChest(chests[static_cast<size_t>(i)]);
        ASSERT_TRUE(chests[static_cast<size_t>(i)]->IsOpened()) << "the tap missed chest " << i;
    }
    ASSERT_TRUE(StepUntil([&] { return closed == 1; }, 3)) << "the room closes by itself";
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(Room()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(OverlayOpen(OverlayTypes::KeySlotsRect3DOverlayUI));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(SlotShowsKey(i)) << "the room took the keys";
    int paid = 0;
    for (auto* chest : chests) paid += chest->ContainingMoney();
    EXPECT_EQ(Managers::RewardedKeysManager::SessionScoreOnlyNonRewarded() +
                  Managers::RewardedKeysManager::SessionSecondaryScoreOnlyNonRewarded(),
              paid);
    EXPECT_EQ(GameDataManager::Score() - roomPrimary,
              Managers::RewardedKeysManager::SessionScoreOnlyNonRewarded());
    EXPECT_EQ(GameDataManager::SecondaryScore() - roomSecondary,
              Managers::RewardedKeysManager::SessionSecondaryScoreOnlyNonRewarded());

    // The third key counted as this level's, so its bubble stays away for the rest of it.
    EXPECT_FALSE(OverlayOpen(OverlayTypes::Floating3DRewardedKeyOverlayUI));
    // The level goes on: fake, real, fake wins Bc.
    ASSERT_TRUE(Ready());
    Tap("FakeButton");
    ASSERT_TRUE(Ready());
    Tap("RealButton");
    ASSERT_TRUE(Ready());
    Tap("FakeButton");
    NextLevel(startLevel + 2);

    EXPECT_EQ(GameDataManager::CurrentLevel(), startLevel + 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("__FISHLEVELSAVEKEY__", -1), startLevel + 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("__SCORESAVEKEY__", -1), GameDataManager::Score());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("__SECONDARYSCOREKEY__", -1),
              GameDataManager::SecondaryScore());
    EXPECT_EQ(GameDataManager::KeyCount(), 0) << "no key given at Bc's end";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("__REWARDEDKEYKEY__", -1), 0);
}

// The same scene drawn by the GL renderer, headless: a level with the key bubble and the slots,
// then the chest room. The frames go to $BRAMBLE_SCREENSHOT_DIR (else the test's temporary
// folder) for a look; the test holds them to what must be on screen.
class ChestRoomScreenshotTest : public ChestRoomMainSceneTest {
protected:
    static constexpr int kW = 450, kH = 800;
    void SetUp() override {
        backend = engine::SdlBackend::Create(engine::SdlBackend::Headless(kW, kH));
        ASSERT_NE(backend, nullptr);
        ChestRoomMainSceneTest::SetUp();
    }
    std::vector<engine::Color32> Frame() {
        tw.StepFrame();
        backend->Present();
        int w = 0, h = 0;
        auto px = backend->ReadFrame(w, h);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return px;
    }
    void Save(const std::vector<engine::Color32>& px, const std::string& name) {
        const char* dir = std::getenv("BRAMBLE_SCREENSHOT_DIR");
        const std::string path = (dir ? std::string(dir) : ::testing::TempDir()) + "/" + name;
        EXPECT_TRUE(engine::WritePng(path, px, kW, kH)) << path;
    }
    // The pixel under a world point as `camera` sees it.
    static engine::Color32 At(const std::vector<engine::Color32>& px, engine::Camera* camera,
                              const engine::Vector3& world) {
        const engine::Vector3 s = camera->WorldToScreenPoint(world);
        const int x = std::clamp(static_cast<int>(s.x), 0, kW - 1);
        const int y = std::clamp(static_cast<int>(s.y), 0, kH - 1);
        return px[static_cast<size_t>(y) * kW + static_cast<size_t>(x)];
    }
    static int Difference(engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    std::unique_ptr<engine::SdlBackend> backend;
};

TEST_F(ChestRoomScreenshotTest, TheKeyBarBubbleAndChestRoomAreDrawn) {
    ASSERT_TRUE(Ready());
    auto* overlayCamera = Find("OverlayCamera")->GetComponent<engine::Camera>();
    auto* ui = GameManager::UIManager();
    Managers::RewardedKeysManager::BubblePopped.Raise();  // one key held from an earlier level
    ui->CloseOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
    const auto bare = Frame();
    ui->OpenOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
    const auto level = Frame();
    Save(level, "level_key_bubble_and_slots.png");
    for (int i = 0; i < 3; ++i) {
        const engine::Vector3 slot = Find("Slot" + std::to_string(i))->transform()->position();
        EXPECT_GT(Difference(At(level, overlayCamera, slot), At(bare, overlayCamera, slot)), 40)
            << "slot " << i << " is drawn";
    }

    // Two more keys: the third opens the room.
    Managers::RewardedKeysManager::BubblePopped.Raise();
    Managers::RewardedKeysManager::BubblePopped.Raise();
    ASSERT_TRUE(StepUntil([&] { return Room() && Room()->gameObject()->activeInHierarchy(); }, 2));
    tw.StepSeconds(0.3);
    std::vector<ChestBehaviour*> chests;
    for (auto& chest : Room()->Chests())
        if (auto* normal = dynamic_cast<ChestBehaviour*>(chest.get())) chests.push_back(normal);
    TapChest(chests[0]);
    TapChest(chests[1]);
    tw.StepSeconds(1.0);
    Save(Frame(), "chest_room.png");
    TapChest(chests[2]);
    tw.StepSeconds(1.0);
    const auto room = Frame();
    Save(room, "chest_room_offer.png");

    auto* roomCamera = Find("RoomCamera")->GetComponent<engine::Camera>();
    // The offer button, drawn flat over the room.
    auto* watch = InRoom("ChestRoomCanvas/WatchRewardedButton");
    ASSERT_TRUE(watch->activeInHierarchy());
    const engine::Vector2 button = watch->GetComponent<engine::Graphic>()->ScreenRect().center();
    const engine::Color32 green =
        room[static_cast<size_t>(button.y) * kW + static_cast<size_t>(button.x)];
    EXPECT_LT(Difference(green, engine::Color32{0x2f, 0xa8, 0x4f, 0xff}), 30);
    // Each chest is drawn where it stands: alone in the room it covers the floor behind it.
    std::vector<engine::GameObject*> all;
    for (auto& chest : Room()->Chests()) all.push_back(chest->gameObject());
    for (auto* go : all) go->SetActive(false);
    const auto empty = Frame();
    for (auto* go : all) {
        const engine::Vector3 middle = go->transform()->position() + engine::Vector3(0, 0.3f, 0);
        go->SetActive(true);
        const auto alone = Frame();
        go->SetActive(false);
        EXPECT_GT(Difference(At(alone, roomCamera, middle), At(empty, roomCamera, middle)), 40)
            << go->name() << " is drawn";
    }
    for (auto* go : all) go->SetActive(true);
}

}  // namespace
