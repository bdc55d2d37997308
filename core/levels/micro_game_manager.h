#pragma once
// The base of the micro-games: short rewarded offers shown before a minigame's play or after its
// finish. While one is shown the game stands still (time scale 0); it closes through
// DeActivateMicroGame, which reports Finished(rewardedWatched) to the host.
#include <string>

#include "core/levels/i_light_and_shadow_settings_overridable.h"
#include "core/levels/micro_game_types.h"
#include "core/levels/mini_game_types.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "services/ads/ad_result.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine
namespace Managers {
class RewardedObjectManager;
}  // namespace Managers

namespace GameMechBehaviours::MiniGames {

class MicroGameManager : public engine::Script,
                         public Interfaces::LightAndShadowSettingsOverridable {
    ENGINE_COMPONENT(MicroGameManager)
public:
    static constexpr const char* kNoVideoAvailable = "No video available!";

    bool Is2DGame = false;

    engine::Event<> Started;
    engine::Event<bool> Finished;

    MicroGameTypes MicroGameType() const { return _microGameType; }
    engine::Camera* MicroGameCamera() const;
    engine::Canvas* MicroGameCanvas() const;
    MiniGameTypes MiniGameType() const { return _miniGameType; }

    void ActivateMicroGame(MiniGameTypes type);
    void DeActivateMicroGame(bool rewardedWatched);

    // The gate: may this micro-game open for that minigame now?
    virtual bool CheckMicroGameCanBeOpened(bool hasRewardedObjects, MiniGameTypes miniType,
                                           bool frontMicroGame, bool is2D, bool is3D, int prize,
                                           bool restarted);
    virtual void OnRewardedPressed();
    virtual void OnRewardedAdWatched(const std::string& unitid, const std::string& from,
                                     AdResult result);
    virtual void OnNoThanksClicked();

    // The placement of this micro-game's rewarded ad: the minigame kind's name, then its own.
    std::string RewardedPlacement() const;

    static void RegisterOperations(engine::Operations<MicroGameManager>& ops);
    void Reflect(engine::Fields& f) override;
    ~MicroGameManager() override;

protected:
    // The game's item manager; null when the game is not running (a minigame on its own).
    static Managers::RewardedObjectManager* Items();
    virtual void OnJustBeforeMicroGameActivated() = 0;
    virtual void OnJustAfterMicroGameActivated() = 0;
    virtual void OnJustBeforeMicroGameDeActivated() = 0;
    virtual void OnJustAfterMicroGameDeActivated() = 0;
    virtual void HandleRewardedButtonEvent() = 0;
    virtual void HandleNoThanksButtonEvent() = 0;
    virtual void SetButtonsActive() = 0;
    virtual void SetButtonsDeactive() = 0;
    virtual void HandleMicroGameClosing(bool rewardedWatched);

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    bool _isFinished = false;
    MicroGameTypes _microGameType = MicroGameTypes::SashimiItemRW;
    MiniGameTypes _miniGameType = MiniGameTypes::NotTheFather;

private:
    void SetGamePanelHideableObjects(bool visible);
    bool _adHandlerSubscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames
