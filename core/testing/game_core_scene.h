#pragma once
// The main scene's game manager for tests: the game manager object with its eleven managers as
// children (the minigame host replaced by FakeMiniGameHost), an interface with recording screens
// for the in-game panel, the level-end popup, the two money-bubble overlays and the tutorial
// hand's overlay, the particle transition, the floating-item overlays' handler, and the services
// recording. Build it, optionally adjust, then Start() creates the game manager the way a scene
// load does.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/game/game_manager.h"
#include "core/levels/level_data.h"
#include "core/testing/fake_mini_game_host.h"
#include "core/ui/overlay_ui.h"
#include "core/ui/panel_ui.h"
#include "core/ui/popup_ui.h"
#include "engine/testing/test_world.h"
#include "services/testing/recording_services.h"

namespace Managers {
class LevelManager;
class GameDataManager;
class RewardedObjectManager;
class UIManager;
}  // namespace Managers

namespace core::testing {

// Every recording manager writes its name here when it is initialised.
struct StartupTrace {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
};

class RecordingPanel : public UI::Panels::PanelUI {
public:
    void Setup(PanelTypes type, std::function<void()> onOpen) {
        _type = type;
        onOpen_ = std::move(onOpen);
    }

protected:
    void OnBeforeOpen(const std::any&) override {
        if (onOpen_) onOpen_();
    }
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override {}
    void OnAfterClose() override {}

private:
    std::function<void()> onOpen_;
};

// The level-end popup as the level flow sees it: what it was opened with, and the saved money
// at that moment.
class RecordingLevelEndPopup : public UI::Popups::PopupUI {
public:
    struct Opening {
        std::any parameters;
        int savedScore;
        int savedLevel;
    };
    RecordingLevelEndPopup() { _type = PopupTypes::LevelEndPopup; }
    std::vector<Opening> openings;

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override {}
    void OnAfterClose() override {}
};

class RecordingOverlay : public UI::Overlays::OverlayUI {
public:
    void Setup(OverlayTypes type) { _type = type; }

protected:
    void OnBeforeOpen(const std::any&) override {}
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override {}
    void OnAfterClose() override {}
};

class GameCoreScene {
public:
    explicit GameCoreScene(std::vector<GameMechBehaviours::Level::LevelData> records);

    // One record per code, kind and level index following the authoring convention (the letter
    // at position k plays the kind of value k - 1, the variant letter is the level index).
    static std::vector<GameMechBehaviours::Level::LevelData> RecordsFor(
        const std::vector<LevelIDs>& codes);
    // Records for every code of the built-in order.
    static std::vector<GameMechBehaviours::Level::LevelData> BuiltInRecords();

    // Creates the game manager: start-up runs inside this call.
    void Start();
    // The level-end popup asks for the next level.
    void NextLevel();
    // The in-game panel's restart button.
    void PressRestart();

    GameManager* gameManager = nullptr;
    FakeMiniGameHost* host = nullptr;
    Managers::LevelManager* levelManager = nullptr;
    Managers::GameDataManager* gameData = nullptr;
    Managers::RewardedObjectManager* rewardedObjects = nullptr;
    Managers::UIManager* ui = nullptr;
    RecordingLevelEndPopup* levelEndPopup = nullptr;
    StartupTrace trace;
    services::testing::RecordingServices services;

private:
    engine::GameObject* root_ = nullptr;
};

}  // namespace core::testing
