#pragma once
// The triple-reward popup; nothing opens it, but its close still leads to the next level.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace UI::Popups {

class x3CollectPopupUI : public engine::Script {
    ENGINE_COMPONENT(x3CollectPopupUI)
public:
    static engine::Event<> ClosingX3Screen;
};

}  // namespace UI::Popups
