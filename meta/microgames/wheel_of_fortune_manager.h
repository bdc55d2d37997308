/*
 * Declares a micro game whose own part is the opening check and the handling of two buttons. The
 * remaining flow comes from MicroGameManager, which the class plugs into through overrides.
 */
#pragma once
// The wheel of fortune: it opens on every level that was not restarted.
#include "core/levels/micro_game_manager.h"

namespace engine {
// A forward declaration is enough while the header only holds references to the button; the source
// file includes the full type.
class Button;
}

namespace GameMechBehaviours::MicroGames {

class WheelOfFortuneManager : public MiniGames::MicroGameManager {
    ENGINE_COMPONENT(WheelOfFortuneManager)
public:
    bool CheckMicroGameCanBeOpened(bool hasRewardedObjects, MiniGameTypes miniType,
                                   bool frontMicroGame, bool is2D, bool is3D, int prize,
                                   bool restarted) override;

    void Reflect(engine::Fields& f) override;
    void Awake() override;

protected:
    // These hooks are overridden with empty bodies, so this class adds no work around activation
    // or to the button events.
    void OnJustBeforeMicroGameActivated() override {}
    void OnJustAfterMicroGameActivated() override {}
    void OnJustBeforeMicroGameDeActivated() override {}
    void OnJustAfterMicroGameDeActivated() override {}
    void HandleRewardedButtonEvent() override {}
    void HandleNoThanksButtonEvent() override {}
    void SetButtonsActive() override;
    void SetButtonsDeactive() override;

    engine::Ref<engine::Button> _spinButton;
    engine::Ref<engine::Button> _noThanksButton;
};

}  // namespace GameMechBehaviours::MicroGames
