// The shipped main scene with a level of our own test minigame that has rewarded items, played
// under an order that puts the gift box before it: the box is drawn by the GL renderer, declined
// with a tap, and the level plays on. The frame goes to $BRAMBLE_SCREENSHOT_DIR (else the test's
// temporary folder) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "core/game/game_config.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/levels/micro_game_system_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/testing/mini_game_scene.h"
#include "engine/backend/png.h"
#include "engine/backend/sdl_backend.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "core/meta_services/mystery_box.h"

namespace {

using engine::Json;

// Runs the main scene on a headless backend with real frames and injected touches. SetUp changes a
// parsed copy of the scene, registers it as a template and instantiates it; the test then steps
// the world until the expected state appears.
class ItemOfferMainSceneTest : public ::testing::Test {
protected:
    // Frame size in pixels; the pixel index in the test and the saved PNG both rely on the
    // rendered frame having it.
    static constexpr int kW = 450, kH = 800;
    void SetUp() override {
        backend = engine::SdlBackend::Create(engine::SdlBackend::Headless(kW, kH));
        ASSERT_NE(backend, nullptr);
        // Must come before the scene is created, so that stored progress on the machine neither
        // affects the run nor is changed by it.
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
        // Both order entries name the added level, so the first level played is the one with a
        // rewarded item.
        GameConfig::SetLevelOrder({LevelIDs::Db, LevelIDs::Db});
        // The 2 selects the gift box as the offer in front of the level; the end order set below
        // names no offer.
        GameConfig::SetFrontMicroGameOrder({2, -1});
        GameConfig::SetEndMicroGameOrder({-1, -1});
        std::ifstream in(engine::Content::FilePath("scenes/main.json"));
        Json scene = Json::parse(in);
        Json& root = scene["objects"][0];
        // The minigame and its level are appended to the GameManager's own lists, leaving the
        // shipped entries in place. Only the parsed copy changes, not scenes/main.json.
        for (auto& c : root["components"]) {
            if (c["type"] != "GameManager") continue;
            c["fields"]["MiniGamesPrefabList"]["MiniGamePrefabs"].push_back(game);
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

    // Checks before each frame and once more after the last, so a condition met by the final step
    // still counts. The limit is simulated time: 10 seconds is about 600 frames, however long they
    // take to run.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += 1.0 / 60) {
            if (done()) return true;
            tw.StepFrame();
        }
        return done();
    }
    // Null until the host exists and has a current micro-game, which lets StepUntil poll it from
    // the first frame.
    GameMechBehaviours::MiniGames::MicroGameManager* Micro() {
        auto* host = Managers::MicroGameSystemManager::Instance();
        return host ? host->CurrentMicroGameManager() : nullptr;
    }
    // Gives null when no micro-game is current or the path is not found, so callers assert before
    // they use the result.
    engine::GameObject* InMicro(const std::string& path) {
        auto* t = Micro() ? Micro()->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // Presses and releases at the centre of the graphic through the input system, so layout and
    // hit testing are covered too. Press and release fall in different frames, and three more
    // frames let the click take effect. The object must carry a Graphic.
    void Tap(engine::GameObject* go) {
        const engine::Vector2 at = go->GetComponent<engine::Graphic>()->ScreenRect().center();
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
        tw.StepFrame();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
        for (int frame = 0; frame < 3; ++frame) tw.StepFrame();
    }
    // Steps once before presenting, so the pixels show the current state of the scene.
    std::vector<engine::Color32> Frame() {
        tw.StepFrame();
        backend->Present();
        int w = 0, h = 0;
        return backend->ReadFrame(w, h);
    }
    void Save(const std::vector<engine::Color32>& px, const std::string& name) {
        const char* dir = std::getenv("BRAMBLE_SCREENSHOT_DIR");
        const std::string path = (dir ? std::string(dir) : ::testing::TempDir()) + "/" + name;
        EXPECT_TRUE(engine::WritePng(path, px, kW, kH)) << path;
    }
    // Sum of the red, green and blue distances, from 0 to 765, with alpha left out. For
    // (47,168,79) against (50,160,80) it is 3 + 8 + 1 = 12.
    static int Difference(engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    std::unique_ptr<engine::SdlBackend> backend;
    engine::testing::TestWorld tw;
};

TEST_F(ItemOfferMainSceneTest, TheGiftBoxIsDrawnDeclinedByATapAndTheLevelPlaysOn) {
    ASSERT_TRUE(
        StepUntil([&] { return Micro() && Micro()->gameObject()->activeInHierarchy(); }, 10))
        << "the gift box did not open";
    auto* box = dynamic_cast<GameMechBehaviours::MicroGames::MysteryBox*>(Micro());
    ASSERT_NE(box, nullptr);
    // Item 0 is already owned in a fresh game, so item 1 is the one left to offer.
    EXPECT_EQ(box->ItemToChange(), 1);
    // The card grows in on unscaled time while the game stands still.
    tw.StepSeconds(0.6);
    // The offer holds the level by stopping scaled time; the matching check after the tap makes
    // sure that it is released again.
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    const auto px = Frame();
    Save(px, "gift_box.png");
    auto* watch = InMicro("Canvas/Card/Watch");
    ASSERT_NE(watch, nullptr);
    const engine::Vector2 at = watch->GetComponent<engine::Graphic>()->ScreenRect().center();
    // Pixels are stored row by row, so the index is y * 450 + x: the point (225, 600) is element
    // 270225. The position is cut to whole pixels, and a total difference below 40 leaves room for
    // small shading changes.
    EXPECT_LT(Difference(px[static_cast<size_t>(at.y) * kW + static_cast<size_t>(at.x)],
                         engine::Color32{0x2f, 0xa8, 0x4f, 0xff}),
              40)
        << "the watch button is drawn";

    // A reference that can be tested after the object is gone; a plain pointer could not be, and
    // closing may destroy the box or only deactivate it.
    engine::Ref<engine::GameObject> alive(box->gameObject());
    Tap(InMicro("Canvas/Card/NoThanks"));
    ASSERT_TRUE(StepUntil([&] { return !alive || !alive->activeSelf(); }, 2))
        << "the closing animation ends the box";
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // Declining must leave the item locked, so it can still be won later.
    EXPECT_EQ(GameManager::RewardedObjectManager()->GetItemData(MiniGameTypes::SlapKing, 1),
              Managers::ItemStatus::Lock);
    auto* game = Managers::MiniGameSystemManager::CurrentMiniGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->gameObject()->activeInHierarchy()) << "the level plays on";
}

}  // namespace
