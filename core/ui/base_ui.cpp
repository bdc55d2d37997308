#include "core/ui/base_ui.h"

#include "engine/core/game_object.h"

namespace UI {

ENGINE_REGISTER_COMPONENT(BaseUI);

void BaseUI::Initialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    OnInitialize();
}

// The flag flips before the first hook, so a hook that opens its own screen again (or closes it
// while it closes) is turned away by the guard.
void BaseUI::Open(const std::any& parameters) {
    if (_isOpen) return;
    _isOpen = true;
    OnBeforeOpen(parameters);
    gameObject()->SetActive(true);
    OnAfterOpen(parameters);
    Opened.Raise();
}

void BaseUI::Close() {
    if (!_isOpen) return;
    _isOpen = false;
    OnBeforeClose();
    gameObject()->SetActive(false);
    OnAfterClose();
    Closed.Raise();
}

}  // namespace UI
