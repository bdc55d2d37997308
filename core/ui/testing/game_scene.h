/*
 * Assembles a whole interface tree under an inactive root, so a test can change it before anything
 * starts. The constructor makes the managers, canvas, groups and overlay camera; the test then
 * adds screens through UI and may set levels or templates. Start fills the gaps, wires the
 * interface manager's fields and activates the root as its last step. What the test adds must
 * therefore be in place before Start, or a default takes its place.
 */
#pragma once
// A main scene built in code for the screen tests: the game manager with its eleven managers,
// the interface manager over a canvas with its five groups, recording services and an
// in-memory preferences store. Tests add their screens, then Start() runs the start-up; any of
// the screens that the start-up and the level flow always open and that the test did not add
// is filled in with a silent recording stand-in, as the main scene always carries them, and the
// levels play a minigame that shows nothing unless the test gives the host other templates.
#include <string>
#include <vector>

#include "core/feedback/sound_manager.h"
#include "core/game/assets_manager.h"
#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/game/game_manager.h"
#include "core/game/rate_us_manager.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/levels/level_manager.h"
#include "core/levels/micro_game_system_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"
#include "core/ui/testing/recording_screens.h"
#include "core/ui/testing/ui_test_kit.h"
#include "core/ui/tutorial_manager.h"
#include "core/ui/ui_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "services/testing/recording_services.h"

namespace UI::Testing {

// Holds a reference to the test world and plain pointers to scene objects it does not delete, so
// it must not be used once that world is gone.
class GameScene {
public:
    explicit GameScene(engine::testing::TestWorld& world) : tw(world) {
        // Switched before any manager is added, so that preferences they read or write stay out of
        // the real store.
        engine::PlayerPrefs::UseInMemory();
        root = tw.Make("GameManager");
        // Must come before the components and children are added: it holds the start-up back until
        // Start activates this object.
        root->SetActive(false);
        game = root->AddComponent<GameManager>();
        Manager<Managers::RewardedObjectManager>("RewardedObjectManager");
        Manager<Managers::AssetsManager>("AssetsManager");
        Manager<Managers::GameDataManager>("GameDataManager");
        // The interface manager is kept because the canvas, camera and floating parent hang below
        // it and Start writes its fields.
        ui = Manager<Managers::UIManager>("UIManager");
        Manager<Managers::MiniGameSystemManager>("MiniGameSystemManager");
        Manager<Managers::MicroGameSystemManager>("MicroGameSystemManager");
        Manager<Managers::RewardedKeysManager>("RewardedKeysManager");
        Manager<Managers::TutorialManager>("TutorialManager");
        Manager<Managers::LevelManager>("LevelManager");
        Manager<Managers::RateUsManager>("RateUsManager");
        Manager<SoundManager>("SoundManager");

        canvas = engine::GameObject::CreateWithRect("Canvas", ui->transform());
        canvas->AddComponent<engine::Canvas>();
        panels = Group("PanelsParent");
        popups = Group("PopupParent");
        overlays = Group("OverlaysParent");
        transitions = Group("TransitionParent");

        auto* cameraObject = tw.Make("OverlayCamera", ui->gameObject());
        overlayCamera = cameraObject->AddComponent<engine::Camera>();
        floatingParent = tw.Make("Floating3DItemOverlayUIsHandlerParent", ui->gameObject());
        floatingParent->transform()->set_position({0, 0, 10});
        // The member function UI does not hide the namespace here, because a name before :: is
        // looked up only among namespaces and types.
        handler = floatingParent->AddComponent<UI::Overlays::Floating3DItemOverlayUIsHandler>();
        // The first table maps each field to a short name and the second maps that name to an
        // object. The resolver then picks the object itself or a matching component, so a game
        // object can be given where a field wants a component.
        Author(handler, {{"_camera", "camera"}, {"_overlaysParent", "parent"}},
               {{"camera", overlayCamera}, {"parent", floatingParent}});
    }

    // Interface objects (rect transforms) under a parent.
    engine::GameObject* UI(const std::string& name, engine::GameObject* parent,
                           bool active = true) {
        // Objects are made with a rect transform; pass false for active when a screen should begin
        // hidden.
        auto* go = engine::GameObject::CreateWithRect(name, parent->transform());
        go->SetActive(active);
        return go;
    }

    // Level records for these codes, in this order, all of one kind.
    void SetLevels(const std::vector<LevelIDs>& codes) {
        GameConfig::SetLevelOrder(codes);
        // Both orders get one -1 per level to keep their length equal to the level order: two
        // codes give {-1, -1}.
        GameConfig::SetFrontMicroGameOrder(std::vector<int>(codes.size(), -1));
        GameConfig::SetEndMicroGameOrder(std::vector<int>(codes.size(), -1));
        // Cleared first, so a second call replaces the records instead of adding to them.
        game->LevelManagerLevelList.Levels.clear();
        for (LevelIDs code : codes)
            game->LevelManagerLevelList.Levels.push_back(
                GameMechBehaviours::Level::LevelData::Make(code, MiniGameTypes::NotTheFather, 0));
    }

    // Runs the start-up: the game manager's object is created (activated).
    void Start() {
        AddStandIns();
        Author(ui,
               {{"_canvas", "canvas"},
                {"_floating3DItemOverlayUIsHandler", "handler"},
                {"PanelsParent", "panels"},
                {"PopupParent", "popups"},
                {"OverlaysParent", "overlays"},
                {"TransitionParent", "transitions"},
                {"Floating3DItemOverlayUIsHandlerParent", "floating"}},
               {{"canvas", canvas},
                {"handler", handler},
                {"panels", panels},
                {"popups", popups},
                {"overlays", overlays},
                {"transitions", transitions},
                {"floating", floatingParent}});
        // Levels set by the test are kept; only an empty list gets these two.
        if (game->LevelManagerLevelList.Levels.empty()) SetLevels({LevelIDs::Ba, LevelIDs::Ca});
        // The levels' minigame, unless the test chose others: one that shows nothing and waits.
        if (game->MiniGamesPrefabList.MiniGamePrefabs.empty()) {
            const std::string path = "templates/testgame/stand_in_game.json";
            // Registered in memory under the path, so no template file is needed. The reference
            // added below must use the same path to find it.
            engine::Content::AddTemplate(
                path, engine::Json::parse(R"({"template": {"name": "StandInGame", "active": false,
                    "components": [{"type": "TestGameManager",
                                    "fields": {"_gameType": "NotTheFather"}}]}})"));
            game->MiniGamesPrefabList.MiniGamePrefabs.push_back(engine::TemplateRef{path});
        }
        // Has to stay last: everything the start-up reads is prepared above.
        root->SetActive(true);
    }

    engine::testing::TestWorld& tw;
    // As a member it is built before the constructor's body runs, so the recording services exist
    // before the first manager.
    services::testing::RecordingServices services;
    engine::GameObject* root = nullptr;
    GameManager* game = nullptr;
    Managers::UIManager* ui = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* panels = nullptr;
    engine::GameObject* popups = nullptr;
    engine::GameObject* overlays = nullptr;
    engine::GameObject* transitions = nullptr;
    engine::Camera* overlayCamera = nullptr;
    engine::GameObject* floatingParent = nullptr;
    UI::Overlays::Floating3DItemOverlayUIsHandler* handler = nullptr;

private:
    // Adds a screen of the given kind unless one exists. The family type finds candidates, and
    // kindOf reads the kind from each of them.
    template <typename Screen, typename Kind, typename KindOf>
    void StandIn(engine::GameObject* group, Kind kind, KindOf kindOf) {
        // Searches everything below the interface manager, not just the group, so a test's screen
        // counts wherever it was placed there. The true argument matters because the tree is still
        // inactive.
        for (Screen* screen : ui->GetComponentsInChildren<Screen>(true))
            if (kindOf(screen) == kind) return;
        auto* go = UI(ToString(kind), group, false);
        // With a null journal the hooks log nothing, and Setup stores the kind that kindOf reads.
        // The template keyword is needed since the type of go depends on the template parameters.
        go->template AddComponent<Recording<Screen, Kind>>()->Setup(nullptr, ToString(kind), kind);
    }
    // Each kind is checked by itself: a test that adds only its own FeedBackOverlay still gets the
    // other two overlays filled in.
    void AddStandIns() {
        StandIn<UI::Panels::PanelUI>(panels, PanelTypes::GamePanel,
                                     [](auto* s) { return s->PanelType(); });
        StandIn<UI::Popups::PopupUI>(popups, PopupTypes::LevelEndPopup,
                                     [](auto* s) { return s->PopupType(); });
        for (auto kind : {OverlayTypes::TutorialHandOverlayUI, OverlayTypes::FeedBackOverlay,
                          OverlayTypes::KeySlotsRect3DOverlayUI})
            StandIn<UI::Overlays::OverlayUI>(overlays, kind,
                                             [](auto* s) { return s->OverlayType(); });
        StandIn<UI::Transition::TransitionUI>(transitions,
                                              TransitionParticleTypes::PrimarySetParticles,
                                              [](auto* s) { return s->TransitionType(); });
    }

    template <typename M>
    M* Manager(const std::string& name) {
        // Each manager sits on its own child of the inactive root, so adding it does not begin the
        // start-up.
        return tw.Make(name, root)->AddComponent<M>();
    }
    engine::GameObject* Group(const std::string& name) { return UI(name, canvas); }
};

}  // namespace UI::Testing
