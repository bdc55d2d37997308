/*
 * Finds the screens under this object, files them by kind into one registry per family and routes
 * requests to open, swap and close them. Initialize fills the registries, then initializes the
 * screens and opens the start panel, so it has to run before other requests. What is active is
 * kept in static members, apart from the registries: requests read them to find what to close and
 * update them as they go. Callbacks run synchronously at the end of a request.
 */
#include "core/ui/ui_manager.h"

#include <algorithm>

#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"
#include "core/util/extensions.h"
#include "engine/content/object_path.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/ui/canvas.h"

namespace Managers {

ENGINE_REGISTER_COMPONENT(UIManager);

std::optional<PanelTypes> UIManager::_activePanelType;
std::optional<PopupTypes> UIManager::_activePopupType;
std::vector<OverlayTypes> UIManager::_activeOverlayTypes;

ENGINE_STATIC_RESET([] { UIManager::ResetStatics(); });

void UIManager::ResetStatics() {
    _activePanelType.reset();
    _activePopupType.reset();
    _activeOverlayTypes.clear();
}

namespace {

// Registers every screen of one family by its kind; a second screen of a kind is an authoring
// error that ends the registration.
template <typename Screen, typename Kind, typename KindOf>
bool Collect(const UIManager* manager, std::map<Kind, engine::Ref<Screen>>& registry,
             std::vector<Screen*>& collected, KindOf kindOf) {
    // The argument includes inactive objects; a screen authored inactive would be missed without
    // it.
    for (Screen* screen : manager->GetComponentsInChildren<Screen>(true)) {
        Kind kind = kindOf(screen);
        // Nothing empties the registry, so a second Initialize on the same manager would report
        // its first registered screen as a duplicate and stop.
        if (registry.count(kind)) {
            engine::Log::Error("UIManager: a second screen of kind {} at {}", ToString(kind),
                               engine::DescribeObject(screen));
            return false;
        }
        registry[kind] = screen;
        collected.push_back(screen);
    }
    return true;
}

template <typename Screen, typename Kind>
Screen* Lookup(const std::map<Kind, engine::Ref<Screen>>& registry, Kind kind, const char* op) {
    auto it = registry.find(kind);
    // An entry whose reference has become empty is treated like a missing one.
    Screen* screen = it == registry.end() ? nullptr : it->second.get();
    if (!screen) engine::Log::Error("UIManager.{}: no screen of kind {}", op, ToString(kind));
    return screen;
}

}  // namespace

void UIManager::Initialize() {
    std::vector<UI::Panels::PanelUI*> panels;
    std::vector<UI::Popups::PopupUI*> popups;
    std::vector<UI::Overlays::OverlayUI*> overlays;
    std::vector<UI::Transition::TransitionUI*> transitions;
    // A duplicate in any family ends the start-up here: no screen is initialized and no panel
    // opens.
    if (!Collect(this, _panels, panels, [](auto* s) { return s->PanelType(); })) return;
    if (!Collect(this, _popups, popups, [](auto* s) { return s->PopupType(); })) return;
    if (!Collect(this, _overlays, overlays, [](auto* s) { return s->OverlayType(); })) return;
    if (!Collect(this, _transitions, transitions, [](auto* s) { return s->TransitionType(); }))
        return;

    // These loops finish before anything opens, so the start panel's hooks run when the screens of
    // all families are initialized.
    for (auto* s : panels) s->Initialize();
    for (auto* s : popups) s->Initialize();
    for (auto* s : overlays) s->Initialize();
    for (auto* s : transitions) s->Initialize();

    ChangePanel(_startPanel);

    if (auto* handler = _floating3DItemOverlayUIsHandler.get())
        handler->Initialize();
    else
        engine::Log::Error("UIManager: _floating3DItemOverlayUIsHandler is not set");
}

// op names the calling method in the error, which tells apart callers that ask for the same
// missing kind.
UI::Panels::PanelUI* UIManager::FindPanel(PanelTypes type, const char* op) const {
    return Lookup(_panels, type, op);
}
UI::Popups::PopupUI* UIManager::FindPopup(PopupTypes type, const char* op) const {
    return Lookup(_popups, type, op);
}
UI::Overlays::OverlayUI* UIManager::FindOverlay(OverlayTypes type, const char* op) const {
    return Lookup(_overlays, type, op);
}
UI::Transition::TransitionUI* UIManager::FindTransition(TransitionParticleTypes type,
                                                        const char* op) const {
    return Lookup(_transitions, type, op);
}

// Swaps the active panel, closing the old one before the new one opens; naming the active kind
// closes and reopens it. If either panel cannot be found, the request ends without the callback.
void UIManager::ChangePanel(PanelTypes panelType, const Callback& onComplete) {
    if (_activePanelType) {
        auto* active = FindPanel(*_activePanelType, "ChangePanel");
        if (!active) return;
        active->Close();
    }
    // Stored before opening, so code run by the panel's hooks already reads the new kind.
    _activePanelType = panelType;
    auto* panel = FindPanel(panelType, "ChangePanel");
    if (!panel) return;
    panel->Open({});
    if (onComplete) onComplete();
}

// Works beside the active panel without changing which one counts as active. A panel already
// showing in the hierarchy is left alone, an unregistered kind passes without an error, and the
// callback runs in either case.
void UIManager::OpenPanel(PanelTypes panelType, const Callback& onComplete) {
    auto it = _panels.find(panelType);
    if (it != _panels.end())
        if (auto* panel = it->second.get(); panel && !panel->gameObject()->activeInHierarchy())
            panel->Open({});
    if (onComplete) onComplete();
}

void UIManager::ClosePanel(PanelTypes panelType, const Callback& onComplete) {
    auto it = _panels.find(panelType);
    if (it != _panels.end())
        if (auto* panel = it->second.get(); panel && panel->gameObject()->activeInHierarchy())
            panel->Close();
    if (onComplete) onComplete();
}

// Follows the same steps as ChangePanel, but hands parameters to the popup. Asking for the active
// kind closes it and opens it again, which is how it receives new parameters.
void UIManager::ChangeToPopup(PopupTypes popupType, const std::any& parameters,
                              const Callback& onComplete) {
    if (_activePopupType) {
        auto* active = FindPopup(*_activePopupType, "ChangeToPopup");
        if (!active) return;
        active->Close();
    }
    _activePopupType = popupType;
    auto* popup = FindPopup(popupType, "ChangeToPopup");
    if (!popup) return;
    popup->Open(parameters);
    if (onComplete) onComplete();
}

void UIManager::CloseCurrentPopup(const Callback& onComplete) {
    if (_activePopupType) {
        auto* active = FindPopup(*_activePopupType, "CloseCurrentPopup");
        if (!active) return;
        active->Close();
        // Cleared after Close, so the popup's closing hooks still read it as active.
        _activePopupType.reset();
    }
    if (onComplete) onComplete();
}

void UIManager::OpenOverlay(OverlayTypes overlayType, const Callback& onComplete) {
    if (!IsOverlayOpen(overlayType)) {
        // Listed before opening, so a request for the same overlay from its own hooks finds it
        // open and does not open it twice.
        _activeOverlayTypes.push_back(overlayType);
        auto* overlay = FindOverlay(overlayType, "OpenOverlay");
        if (!overlay) return;
        overlay->Open({});
    }
    if (onComplete) onComplete();
}

void UIManager::CloseOverlay(OverlayTypes overlayType, const Callback& onComplete) {
    if (IsOverlayOpen(overlayType)) {
        // The check above guarantees a match, so the iterator can be erased; OpenOverlay lists a
        // kind once, so one erase is enough.
        auto it = std::find(_activeOverlayTypes.begin(), _activeOverlayTypes.end(), overlayType);
        _activeOverlayTypes.erase(it);
        auto* overlay = FindOverlay(overlayType, "CloseOverlay");
        if (!overlay) return;
        overlay->Close();
    }
    if (onComplete) onComplete();
}

bool UIManager::IsOverlayOpen(OverlayTypes overlayType) const {
    return std::find(_activeOverlayTypes.begin(), _activeOverlayTypes.end(), overlayType) !=
           _activeOverlayTypes.end();
}

void UIManager::ShowTransition(TransitionParticleTypes transitionType) {
    // An empty pool reports itself and gives kind 0.
    if (static_cast<int32_t>(transitionType) < 0)
        transitionType = Utilities::Extensions::PickRandom(_defaultTransitions);
    auto* transition = FindTransition(transitionType, "ShowTransition");
    if (!transition) return;
    transition->Open({});
}

engine::Canvas* UIManager::Canvas() const { return _canvas.get(); }

// The strings are the names that authored data uses to fill the fields, so renaming one cuts the
// link to that data.
void UIManager::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    f.Field("Floating3DItemOverlayUIsHandlerParent", Floating3DItemOverlayUIsHandlerParent);
    f.Field("PanelsParent", PanelsParent);
    f.Field("OverlaysParent", OverlaysParent);
    f.Field("TransitionParent", TransitionParent);
    f.Field("PopupParent", PopupParent);
    f.Field("_canvas", _canvas);
    f.Field("_floating3DItemOverlayUIsHandler", _floating3DItemOverlayUIsHandler);
    f.Field("_defaultTransitions", _defaultTransitions);
    f.Field("_startPanel", _startPanel);
}

}  // namespace Managers
