/*
 * Adds what the minigame host needs to the interface test scene: its cameras, frozen-frame image,
 * second-chance popups, and a default template and level list. The constructor wires these, the
 * setters replace the defaults, and Start then hands over to the underlying scene. Changes meant
 * for start-up have to come before Start, since that is when the first level is loaded. The
 * recording screens keep a pointer to the journal, so the MiniGameScene must not move once built.
 */
#include "core/testing/mini_game_scene.h"

#include "core/levels/level_manager.h"
#include "engine/content/content.h"
#include "engine/render/camera.h"
#include "engine/ui/raw_image.h"

namespace core::testing {

std::string TestGameVariant(const std::string& name, const engine::Json& fieldPatch) {
    const engine::Json* original = engine::Content::LoadTemplate(kTestGameTemplate);
    // Patches a copy, so the stored template stays as it was for other tests. If it cannot be
    // loaded, the patch finds no component to change and the path is registered all the same.
    engine::Json root = original ? *original : engine::Json::object();
    root["name"] = name;
    for (auto& component : root["components"])
        if (component.value("type", "") == "TestGameManager")
            for (auto it = fieldPatch.begin(); it != fieldPatch.end(); ++it) {
                if (it.value().is_null())
                    component["fields"].erase(it.key());
                else
                    component["fields"][it.key()] = it.value();
            }
    // The path depends on the name alone, so variants that must exist side by side need different
    // names.
    const std::string path = "templates/testgame/" + name + ".json";
    engine::Content::AddTemplate(path, engine::Json{{"template", root}});
    return path;
}

MiniGameScene::MiniGameScene(engine::testing::TestWorld& world) : scene(world) {
    auto* hostObject = host()->gameObject();

    auto* transitionObject = world.Make("TransitionCamera", hostObject);
    transitionCamera = transitionObject->AddComponent<engine::Camera>();
    transitionCamera->depth = 50;
    // The transition camera is off through its whole object, whereas the snapshot camera's object
    // stays active and just the component is disabled.
    transitionObject->SetActive(false);

    snapshotCamera = world.MakeWith<engine::Camera>("SnapshotCamera", hostObject);
    snapshotCamera->set_enabled(false);

    auto* frame = scene.UI("FrozenFrame", scene.canvas);
    backgroundImage = frame->AddComponent<engine::RawImage>();

    UI::Testing::Author(host(),
                        {{"_transitionCamera", "transition"},
                         {"_snapshotCamera", "snapshot"},
                         {"_backgroundImage", "background"}},
                        {{"transition", transitionCamera},
                         {"snapshot", snapshotCamera},
                         {"background", backgroundImage}});

    for (auto kind : {PopupTypes::SecondChanceRetryPopup, PopupTypes::SecondChanceSkipPopup}) {
        auto* popupObject = scene.UI(ToString(kind), scene.popups, false);
        auto* popup = popupObject->AddComponent<UI::Testing::RecordingPopup>();
        popup->Setup(&journal, ToString(kind), kind);
        (kind == PopupTypes::SecondChanceRetryPopup ? retryPopup : skipPopup) = popup;
    }

    // Defaults for tests that set nothing; later calls replace them.
    SetTemplates({kTestGameTemplate});
    SetLevels({LevelIDs::Ba, LevelIDs::Ca}, MiniGameTypes::NotTheFather);
}

// The codes go to the scene and into the game manager's records in the same order, so both
// describe the same levels. Clearing first keeps repeated calls from adding up.
void MiniGameScene::SetLevels(const std::vector<LevelIDs>& codes, MiniGameTypes kind) {
    scene.SetLevels(codes);
    scene.game->LevelManagerLevelList.Levels.clear();
    for (LevelIDs code : codes)
        scene.game->LevelManagerLevelList.Levels.push_back(
            GameMechBehaviours::Level::LevelData::Make(code, kind, 0));
}

void MiniGameScene::AddRecordingOverlays(const std::vector<OverlayTypes>& kinds) {
    for (OverlayTypes kind : kinds) {
        auto* overlayObject = scene.UI(ToString(kind), scene.overlays, false);
        overlayObject->AddComponent<UI::Testing::RecordingOverlay>()->Setup(&journal,
                                                                            ToString(kind), kind);
    }
}

// Replaces the whole list, so include the plain test template if it is still wanted.
void MiniGameScene::SetTemplates(const std::vector<std::string>& paths) {
    scene.game->MiniGamesPrefabList.MiniGamePrefabs.clear();
    for (auto& path : paths)
        scene.game->MiniGamesPrefabList.MiniGamePrefabs.push_back(engine::TemplateRef{path});
}

Managers::MiniGameSystemManager* MiniGameScene::host() const {
    return scene.root->GetComponentInChildren<Managers::MiniGameSystemManager>(true);
}

// Null when no minigame is current or when the current one is not a TestGameManager.
MiniGameScene::TestGameManager* MiniGameScene::current() const {
    return dynamic_cast<TestGameManager*>(Managers::MiniGameSystemManager::CurrentMiniGameManager());
}

Managers::LevelManager* MiniGameScene::levels() const {
    return scene.root->GetComponentInChildren<Managers::LevelManager>(true);
}

}  // namespace core::testing
