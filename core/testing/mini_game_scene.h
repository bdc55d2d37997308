#pragma once
// The main scene for the minigame host's tests: the interface test kit's game manager with its
// eleven real managers, the host given its frozen-frame rig (transition camera, snapshot camera,
// background image), recording second-chance popups and recording overlays for the ones the chest
// room hides, and the test minigame's templates as the host's list. Tests add what they need,
// then Start() runs the start-up, which loads level 0 and builds its minigame.
#include <string>
#include <vector>

#include "core/levels/mini_game_system_manager.h"
#include "core/levels/testgame/test_game_manager.h"
#include "core/ui/testing/game_scene.h"
#include "core/ui/testing/recording_screens.h"
#include "engine/content/reflect.h"

namespace engine {
class RawImage;
}

namespace core::testing {

// The authored test minigame.
inline constexpr const char* kTestGameTemplate = "templates/testgame/test_game.json";

// A copy of the test minigame's template under a new path, its TestGameManager fields patched
// (e.g. {"_gameType": "IDFather", "_hasOwnRestartSystem": true}; null leaves a field out, at its
// default) and its root renamed; returns the path.
std::string TestGameVariant(const std::string& name, const engine::Json& fieldPatch);

class MiniGameScene {
public:
    using TestGameManager = GameMechBehaviours::MiniGames::TestGame::TestGameManager;

    explicit MiniGameScene(engine::testing::TestWorld& world);

    // Level records for these codes, in this order, each of the given kind and level index 0.
    void SetLevels(const std::vector<LevelIDs>& codes, MiniGameTypes kind);
    // Overlays of these kinds, registered with the interface manager.
    void AddRecordingOverlays(const std::vector<OverlayTypes>& kinds);
    // The host's template list (the test minigame alone unless changed).
    void SetTemplates(const std::vector<std::string>& paths);

    void Start() { scene.Start(); }

    Managers::MiniGameSystemManager* host() const;
    TestGameManager* current() const;
    Managers::LevelManager* levels() const;

    UI::Testing::GameScene scene;
    UI::Testing::Journal journal;
    engine::Camera* transitionCamera = nullptr;
    engine::Camera* snapshotCamera = nullptr;
    engine::RawImage* backgroundImage = nullptr;
    UI::Testing::RecordingPopup* retryPopup = nullptr;
    UI::Testing::RecordingPopup* skipPopup = nullptr;
};

}  // namespace core::testing
