/*
 * Makes a minigame scene playable by itself and supplies the bindings for the template types. When
 * the runner wakes, it makes sure there is a sun, saves the render settings as defaults, applies
 * the minigame's light override and then activates the minigame, in that order. The other
 * components here only expose authored fields.
 */
#include "core/templates/template_mini_game_manager.h"

#include "core/levels/mini_game_system_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"

namespace GameMechBehaviours::MiniGames::Template {

ENGINE_REGISTER_COMPONENT(TemplateMiniGameManager);
ENGINE_REGISTER_COMPONENT(MicroGameTemplate);
ENGINE_REGISTER_COMPONENT(Manipulator);
ENGINE_REGISTER_COMPONENT(CreativeSceneManipulator);

engine::Camera* TemplateMiniGameManager::MiniGameCamera() const { return _camera.get(); }
engine::Canvas* TemplateMiniGameManager::MiniGameCanvas() const { return _canvas.get(); }

void TemplateMiniGameManager::Reflect(engine::Fields& f) {
    // The base fields are bound first; without this call they would not be filled from authored
    // data.
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
}

void Manipulator::Awake() {
    // The minigame's light override falls back on these defaults, as it does in the main scene.
    if (!engine::RenderSettings::sun()) {
        auto* lightObject = engine::GameObject::Create("DirectionalLight", transform());
        auto* light = lightObject->AddComponent<engine::Light>();
        light->type = engine::LightType::Directional;
        // Has to happen before Capture, or the saved defaults would lack the added sun.
        engine::RenderSettings::set_sun(light);
        engine::Log::Error("{}", kMissingSunError);
    }
    // Runs even when no minigame is set, so the defaults are valid before the check below returns.
    Managers::MiniGameSystemManager::DefaultRenderSettings::Capture();

    MiniGameManager* manager = _manager.get();
    if (!manager) {
        engine::Log::Error("Manipulator on \"{}\": no minigame to play", gameObject()->name());
        return;
    }
    // The lighting is in place before the minigame starts its level.
    Managers::MiniGameSystemManager::OpenLightAndShadowSettingsOverridedPrefab(manager);
    manager->ActivateMiniGame(_miniGameLevelIndex, false);
}

void Manipulator::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    f.Field("_manager", _manager);
    f.Field("_miniGameLevelIndex", _miniGameLevelIndex);
}

void CreativeSceneManipulator::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    f.Field("_manager", _manager);
    f.Field("_useLevelID", _useLevelID);
    f.Field("_targetLevel", _targetLevel);
    f.Field("_gameType", _gameType);
    f.Field("_miniGameIndex", _miniGameIndex);
}

}  // namespace GameMechBehaviours::MiniGames::Template
