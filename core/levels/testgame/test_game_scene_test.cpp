// A whole level of the test minigame through the authored main scene: its real managers and
// screens, touch input on the minigame's buttons, and recording services.
#include <gtest/gtest.h>

#include <fstream>

#include "core/game/game_config.h"
#include "core/levels/level_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/levels/testgame/test_game_manager.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_wrapper.h"
#include "engine/backend/input_replay.h"
#include "engine/content/content.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"
#include "engine/ui/raw_image.h"
#include "services/testing/recording_services.h"

namespace {

using engine::Json;
using Host = Managers::MiniGameSystemManager;
using TestGameManager = GameMechBehaviours::MiniGames::TestGame::TestGameManager;

// The component types the root must carry in its direct children. MainSceneRoot walks this list
// and adds a child for each type it doesn't find, so a manager the level flow needs belongs here
// even when the scene lacks it.
const char* const kManagers[] = {"RewardedObjectManager", "AssetsManager",  "GameDataManager",
                                 "MiniGameSystemManager", "MicroGameSystemManager",
                                 "RewardedKeysManager",   "TutorialManager", "LevelManager",
                                 "RateUsManager",         "SoundManager"};

// Returns a pointer into the object's own array, so edits through it change the scene. A missing
// "components" array is created on the way, which lets callers push to it after a null result.
// Adding to that array later can move its entries and leave the pointer dangling.
Json* ComponentOf(Json& object, const std::string& type) {
    if (!object.contains("components")) object["components"] = Json::array();
    for (auto& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Looks one level down only; a manager nested deeper counts as absent. Entries that aren't objects
// are skipped before ComponentOf, which needs to index them by key.
Json* ChildWith(Json& object, const std::string& type) {
    if (!object.contains("children")) return nullptr;
    for (auto& child : object["children"])
        if (child.is_object() && ComponentOf(child, type)) return &child;
    return nullptr;
}

// The frozen-frame rig of the minigame host, for a scene that does not author one yet.
Json FrozenFrameRig() {
    // The transition camera's object starts inactive and the snapshot camera's component starts
    // disabled. The win test relies on the first: it expects the transition camera active only
    // between the won level and the next one.
    return Json::parse(R"({
      "name": "MiniGameSystemManager",
      "components": [ { "type": "MiniGameSystemManager", "fields": {
          "_transitionCamera": "./TransitionCamera",
          "_snapshotCamera": "./SnapshotCamera",
          "_backgroundImage": "./TransitionCamera/FrozenFrameCanvas/FrozenFrame" } } ],
      "children": [
        { "name": "SnapshotCamera",
          "components": [ { "type": "Camera", "enabled": false, "fields": {} } ] },
        { "name": "TransitionCamera", "active": false,
          "components": [ { "type": "Camera", "fields": {
              "depth": 5, "clearFlags": "SolidColor", "cullingMask": 32 } } ],
          "children": [
            { "name": "FrozenFrameCanvas", "layer": "UI",
              "rect": { "sizeDelta": [450, 800] },
              "components": [ { "type": "Canvas", "fields": {
                  "renderMode": "ScreenSpaceCamera", "worldCamera": "..", "planeDistance": 1 } } ],
              "children": [
                { "name": "FrozenFrame", "layer": "UI",
                  "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                  "components": [ { "type": "RawImage", "fields": { "raycastTarget": false } } ] }
              ] }
          ] }
      ] })");
}

// The main scene's game manager root, given the test minigame's template and two level records
// of its kind; managers the scene does not author yet are added.
Json MainSceneRoot() {
    // With exceptions turned off, bad input gives a discarded value, so the expectation can name
    // the file that failed.
    std::ifstream in(engine::Content::FilePath("scenes/main.json"));
    Json scene = Json::parse(in, nullptr, false);
    EXPECT_FALSE(scene.is_discarded()) << "scenes/main.json does not parse";
    Json root;
    // Copies the root out of the scene, so the edits below touch the copy alone. There is no
    // break: if several objects had this name, the last would be used.
    for (auto& o : scene["objects"])
        if (o.value("name", "") == "GameManager") root = o;
    EXPECT_TRUE(root.is_object()) << "no GameManager root in scenes/main.json";

    Json* game = ComponentOf(root, "GameManager");
    if (!game) {
        root["components"].push_back({{"type", "GameManager"}, {"fields", Json::object()}});
        game = &root["components"].back();
    }
    Json& fields = (*game)["fields"];
    fields["MiniGamesPrefabList"] = {{"MiniGamePrefabs", {"templates/testgame/test_game.json"}}};
    fields["MicroGamesPrefabList"] = {{"MicroGamePrefabs", Json::array()}};
    // Both records name the same minigame type and differ in their level index, 0 and 1. The win
    // test tells the two levels apart by that index, and the IDs must match the order given to
    // SetLevelOrder in SetUp.
    fields["LevelManagerLevelList"] = {
        {"Levels",
         {{{"_levelName", "Ba"}, {"_levelID", "Ba"}, {"_miniGameType", "NotTheFather"},
           {"_miniGameLevelIndex", 0}},
          {{"_levelName", "Ca"}, {"_levelID", "Ca"}, {"_miniGameType", "NotTheFather"},
           {"_miniGameLevelIndex", 1}}}}};

    if (!root.contains("children")) root["children"] = Json::array();
    for (const char* type : kManagers) {
        if (ChildWith(root, type)) continue;
        root["children"].push_back(
            std::string(type) == "MiniGameSystemManager"
                ? FrozenFrameRig()
                : Json{{"name", type}, {"components", {{{"type", type}, {"fields", Json::object()}}}}});
    }
    // Looked up after the loop, because push_back can move the children and would invalidate an
    // earlier pointer. A host authored without "_transitionCamera", or without any fields, is
    // replaced whole by the rig.
    Json* host = ChildWith(root, "MiniGameSystemManager");
    if (!ComponentOf(*host, "MiniGameSystemManager")->value("fields", Json::object()).contains(
            "_transitionCamera"))
        *host = FrozenFrameRig();
    return root;
}

// Builds a fresh main scene for each test and counts two events: the host's finish and the level
// session's completion. The world and the recording services are members, so they exist before
// SetUp instantiates the scene.
class TestGameSceneTest : public ::testing::Test {
protected:
    // The order matters: preferences, level order and template are set before Instantiate, since
    // the first level's minigame is already built during start-up. The counters are hooked up
    // before it too, so no early event is missed.
    void SetUp() override {
        engine::PlayerPrefs::UseInMemory();
        GameConfig::SetLevelOrder({LevelIDs::Ba, LevelIDs::Ca});
        engine::Content::AddTemplate("scenes/main_under_test.json",
                                     Json{{"template", MainSceneRoot()}});
        Host::MiniGameFinished.Add(
            [this](MiniGameTypes, const Managers::MiniGameResult&) { ++finished; });
        Managers::LevelManager::LevelSessionCompleted.Add([this](const Managers::MiniGameResult&) {
            ++completed;
        });
        root = engine::Content::Instantiate(engine::TemplateRef{"scenes/main_under_test.json"});
        ASSERT_NE(root, nullptr);
        tw.StepFrame();
        host = root->GetComponentInChildren<Host>(true);
        ASSERT_NE(host, nullptr);
    }
    // Null when no minigame is running or when it is of another class. Ask again after a level
    // change, since each level gets its own manager.
    TestGameManager* Game() {
        return dynamic_cast<TestGameManager*>(Host::CurrentMiniGameManager());
    }
    // A finger tap on a widget of the minigame, through the event system.
    void Tap(const std::string& path) {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        engine::GameObject* target = engine::FindByNameOrPath(tw.world(), path);
        ASSERT_NE(target, nullptr) << path;
        auto at = engine::ScreenPositionOf(target);
        ASSERT_TRUE(at.has_value());
        // Press and release go into separate frames so that the event system sees both phases. One
        // tap therefore advances the world by two frames.
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, *at);
        tw.StepFrame();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, *at);
        tw.StepFrame();
    }
    int LevelCompleteEvents() { return services.analytics().Count("GD_LevelComplete"); }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    engine::GameObject* root = nullptr;
    Host* host = nullptr;
    int finished = 0;
    int completed = 0;
};

TEST_F(TestGameSceneTest, AWonLevelEndsBehindTheFrozenFrameAndTheNextOneStarts) {
    TestGameManager* first = Game();
    ASSERT_NE(first, nullptr) << "the first level's minigame is built at start-up";
    // The reference turns empty when the object is destroyed, which the raw pointer can't show. It
    // is checked near the end, where first must no longer be dereferenced.
    engine::Ref<TestGameManager> firstAlive(first);
    EXPECT_EQ(Managers::UIManager::ActivePanelType(), PanelTypes::GamePanel);
    EXPECT_EQ(first->LevelIndex(), 0);
    EXPECT_TRUE(first->gameObject()->activeInHierarchy());

    Tap("*TestGame(Clone)/Canvas/WinButton");
    EXPECT_TRUE(first->DelayedFinish() && first->DelayedFinish()->HasActiveTween())
        << "the win button reached the minigame";
    // The two waits split the ending in two. After 1.5 seconds the analytics event is out but the
    // session isn't completed; after 2.0 seconds in total the frozen frame has been shown and both
    // counters stand at 1.
    tw.StepSeconds(1.5);
    ASSERT_EQ(LevelCompleteEvents(), 1);
    const auto* sent = services.analytics().Last("GD_LevelComplete");
    EXPECT_EQ(*sent->parameters->Find("IsSuccess")->get<bool>(), true);
    EXPECT_EQ(sent->parameters->Find("ScreenName")->ToString(), "Game");
    EXPECT_EQ(completed, 0) << "the frozen frame comes first";

    tw.StepSeconds(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Host::CurrentMiniGameManager(), nullptr);
    ASSERT_NE(host->TransitionCamera(), nullptr);
    EXPECT_TRUE(host->TransitionCamera()->gameObject()->activeInHierarchy())
        << "the frozen frame shows";
    EXPECT_EQ(Managers::UIManager::ActivePopupType(), PopupTypes::LevelEndPopup);
    // The session stays on the won level while the popup is up; the index moves on only when the
    // popup does.
    EXPECT_EQ(Managers::LevelManager::Session()->CurrentLevelIndex(), 0);

    auto* frame = engine::FindByNameOrPath(tw.world(), "*TransitionCamera*FrozenFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetComponent<engine::RawImage>()->texture(), host->FrozenFrame());

    // The level-end popup moves on by itself, one second after its opening animation.
    const double popupAt = tw.world().time().unscaledTime;
    // The frame limit makes a popup that never moves on fail the next expectation instead of
    // hanging the test.
    for (int i = 0; i < 600 && Managers::LevelManager::Session()->CurrentLevelIndex() == 0; ++i)
        tw.StepFrame();
    EXPECT_EQ(Managers::LevelManager::Session()->CurrentLevelIndex(), 1);
    EXPECT_GT(tw.world().time().unscaledTime - popupAt, 1.0);
    TestGameManager* second = Game();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(firstAlive) << "the won level's minigame is gone";
    EXPECT_EQ(second->LevelIndex(), 1);
    EXPECT_FALSE(host->TransitionCamera()->gameObject()->activeInHierarchy())
        << "the frozen frame is gone once the next level has started";
    // Still one event, so neither the popup nor the start of the next level reported the win
    // again.
    EXPECT_EQ(LevelCompleteEvents(), 1);
}

// Plays for a second, loses, then leaves the popup unanswered to check that nothing ends the level
// by itself.
TEST_F(TestGameSceneTest, ALostLevelAsksForTheSecondChance) {
    TestGameManager* game = Game();
    ASSERT_NE(game, nullptr);
    tw.StepSeconds(1.0);
    Tap("*TestGame(Clone)/Canvas/LoseButton");
    EXPECT_EQ(Managers::UIManager::ActivePopupType(), PopupTypes::SecondChanceRetryPopup);
    // The tolerance of five frames leaves room for the two frames of the tap on top of the one
    // second played.
    EXPECT_NEAR(host->GetGameplayTime(false, false), 1.0f, 5 * tw.dt())
        << "the play time stops at the popup";
    // Longer than the two seconds in which a won level finishes completely, so a finish wrongly
    // started by the loss would show in the counters.
    tw.StepSeconds(3.0);
    EXPECT_EQ(Game(), game) << "the level waits for the player's answer";
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(LevelCompleteEvents(), 0);
}

}  // namespace
