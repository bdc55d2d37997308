#pragma once
// A line introducing the minigame, shown when it starts to play. Once descriptions are switched
// on the overlay stays open for good and shows one description per minigame start.
#include <string>
#include <vector>

#include "core/ui/overlay_ui.h"

namespace engine {
class Animator;
class Graphic;
class Text;
}  // namespace engine

namespace UI::Overlays {

class MiniGameDescriptionOverlayUI : public OverlayUI {
    ENGINE_COMPONENT(MiniGameDescriptionOverlayUI)
public:
    static void ShowDescription(const std::string& text);
    // Shows the level's description again unless the last one already faded away.
    static void RestartDescription();
    // For the fade-out animation's event.
    void OnDescriptionFadedAway();

    void OnLevelSessionStarted();

    static bool IsAlreadyFinished() { return _isAlreadyFinished; }
    static void ResetStatics();

    static void RegisterOperations(engine::Operations<MiniGameDescriptionOverlayUI>& ops);
    void Reflect(engine::Fields& f) override;

protected:
    void OnInitialize() override;
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any& parameters) override;
    void OnBeforeClose() override;
    void OnAfterClose() override;

private:
    void OnRewardedGameOpening();
    void OnRewardedGameClosed();
    void SetGraphicsEnabled(bool value);

    static engine::Ref<MiniGameDescriptionOverlayUI> _instance;
    static bool _isAlreadyFinished;

    engine::Ref<engine::Text> _descriptionText;
    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Ref<engine::Graphic>> _maskableGraphics;
};

}  // namespace UI::Overlays
