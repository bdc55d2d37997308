#pragma once
// The one door to every screen of the main scene. Screens are found under this object once, at
// start-up, and registered by kind in four families: panels (one active), popups (one active,
// opened with a parameter object), overlays (any number open, tracked class-wide in the order
// they opened) and transitions (short effects that close themselves).
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/ui/overlay_ui.h"
#include "core/ui/panel_ui.h"
#include "core/ui/popup_ui.h"
#include "core/ui/transition_ui.h"
#include "core/ui/ui_types.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace UI::Overlays {
class Floating3DItemOverlayUIsHandler;
}

namespace Managers {

class UIManager : public engine::Script {
    ENGINE_COMPONENT(UIManager)
public:
    // The game holds one; a second copy in content is an error and left out.
    static constexpr bool kUnique = true;
    using Callback = std::function<void()>;

    // The groups under the canvas that hold each family. Screens are found by searching this
    // object's descendants, not these groups.
    engine::Ref<engine::Transform> Floating3DItemOverlayUIsHandlerParent;
    engine::Ref<engine::Transform> PanelsParent;
    engine::Ref<engine::Transform> OverlaysParent;
    engine::Ref<engine::Transform> TransitionParent;
    engine::Ref<engine::Transform> PopupParent;

    void Initialize();

    void ChangePanel(PanelTypes panelType, const Callback& onComplete = {});
    void OpenPanel(PanelTypes panelType, const Callback& onComplete = {});
    void ClosePanel(PanelTypes panelType, const Callback& onComplete = {});

    void ChangeToPopup(PopupTypes popupType, const std::any& parameters = {},
                       const Callback& onComplete = {});
    void CloseCurrentPopup(const Callback& onComplete = {});

    void OpenOverlay(OverlayTypes overlayType, const Callback& onComplete = {});
    void CloseOverlay(OverlayTypes overlayType, const Callback& onComplete = {});
    // The class-wide open list answers, not the overlay's own flag.
    bool IsOverlayOpen(OverlayTypes overlayType) const;

    // The registered screen of that kind as a T, or nullptr when it is of another class.
    template <typename T>
    T* GetPanelUI(PanelTypes panelType) const {
        auto* p = FindPanel(panelType, "GetPanelUI");
        return p ? dynamic_cast<T*>(p) : nullptr;
    }
    template <typename T>
    T* GetOverlayUI(OverlayTypes overlayType) const {
        auto* o = FindOverlay(overlayType, "GetOverlayUI");
        return o ? dynamic_cast<T*>(o) : nullptr;
    }

    // A negative kind picks one of the default transitions at random.
    void ShowTransition(TransitionParticleTypes transitionType);

    engine::Canvas* Canvas() const;
    const std::map<TransitionParticleTypes, engine::Ref<UI::Transition::TransitionUI>>& Transitions()
        const {
        return _transitions;
    }

    // Class-wide: they outlive the component.
    static std::optional<PanelTypes> ActivePanelType() { return _activePanelType; }
    static std::optional<PopupTypes> ActivePopupType() { return _activePopupType; }
    static std::vector<OverlayTypes> ActiveOverlayTypes() { return _activeOverlayTypes; }
    static void ResetStatics();

    void Reflect(engine::Fields& f) override;

private:
    UI::Panels::PanelUI* FindPanel(PanelTypes type, const char* op) const;
    UI::Popups::PopupUI* FindPopup(PopupTypes type, const char* op) const;
    UI::Overlays::OverlayUI* FindOverlay(OverlayTypes type, const char* op) const;
    UI::Transition::TransitionUI* FindTransition(TransitionParticleTypes type, const char* op) const;

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<UI::Overlays::Floating3DItemOverlayUIsHandler> _floating3DItemOverlayUIsHandler;
    std::map<OverlayTypes, engine::Ref<UI::Overlays::OverlayUI>> _overlays;
    std::map<PanelTypes, engine::Ref<UI::Panels::PanelUI>> _panels;
    std::map<PopupTypes, engine::Ref<UI::Popups::PopupUI>> _popups;
    std::vector<TransitionParticleTypes> _defaultTransitions;
    PanelTypes _startPanel = PanelTypes::GamePanel;
    std::map<TransitionParticleTypes, engine::Ref<UI::Transition::TransitionUI>> _transitions;

    static std::optional<PanelTypes> _activePanelType;
    static std::optional<PopupTypes> _activePopupType;
    static std::vector<OverlayTypes> _activeOverlayTypes;
};

}  // namespace Managers
