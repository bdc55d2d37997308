#pragma once
// The micro-game host. It keeps one built copy of every micro-game template (inactive, never
// started) so that each micro-game's own gate can be asked, builds the level's front or end
// micro-game from the first template of the kind the level's order names, and relays its start
// and close to the minigame that asked for it.
#include <optional>
#include <vector>

#include "core/levels/i_light_and_shadow_settings_overridable.h"
#include "core/levels/micro_game_types.h"
#include "core/levels/micro_games_prefab_list.h"
#include "core/levels/render_settings_defaults.h"
#include "core/levels/mini_game_types.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"

namespace GameMechBehaviours::MiniGames {
class MicroGameManager;
}

namespace Managers {

class MicroGameSystemManager : public engine::Script {
    ENGINE_COMPONENT(MicroGameSystemManager)
public:
    // The game holds one; a second copy in content is an error and left out.
    static constexpr bool kUnique = true;
    using MicroGameManager = GameMechBehaviours::MiniGames::MicroGameManager;

    // The scene's lighting as it was when the host started.
    struct DefaultRenderSettings : RenderSettingsDefaults<MicroGameSystemManager> {};

    static MicroGameSystemManager* Instance();

    // A light override of the host's own, unused by the flow (micro-games are lit through the
    // minigame host): fog always goes off, and a custom sun always puts the default one away.
    static void OpenLightAndShadowSettingsOverridedPrefab(
        const GameMechBehaviours::Interfaces::ILightAndShadowSettingsOverridable*
            settingOverridable);

    engine::Event<> MicroGameStarted;
    engine::Event<bool> MicroGameFinished;

    virtual void Initialize(const MicroGamesPrefabList& list);

    // False when no template answers microType (an order entry of -1 asks for -2).
    bool CheckMicroGameCanBeOpened(bool hasRewarded, MiniGameTypes miniType,
                                   MicroGameTypes microType, bool frontMicroGame, bool is2D,
                                   bool is3D, int prize, bool restarded);
    // The level's front or end micro-game, built under the host; null when the order names none
    // the host has.
    MicroGameManager* InstantiateMicroGame(bool front);
    void StartMicroGame(MiniGameTypes miniType);

    // The micro-game built last (null once it has been destroyed).
    MicroGameManager* CurrentMicroGameManager() const;
    const std::vector<engine::Ref<MicroGameManager>>& MicroGames() const { return _microGames; }

    void OnDestroy() override;

protected:
    std::vector<engine::TemplateRef> _microGamePrefabs;

private:
    MicroGameManager* FindTemplate(MicroGameTypes type) const;
    void OnMicroGameStarted();
    void OnMicroGameFinished(bool rewardedWatched);

    std::vector<engine::Ref<MicroGameManager>> _microGames;
    engine::Ref<MicroGameManager> _currentMicroGameManager;
    engine::Ref<engine::GameObject> _templatesHolder;
};

}  // namespace Managers
