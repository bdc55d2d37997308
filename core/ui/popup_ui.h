#pragma once
// Screens shown one at a time over the game, opened with a parameter object.
#include "core/ui/base_ui.h"
#include "core/ui/ui_types.h"
#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace UI::Popups {

class PopupUI : public BaseUI {
    ENGINE_COMPONENT(PopupUI)
public:
    PopupTypes PopupType() const { return _type; }
    void Reflect(engine::Fields& f) override;

protected:
    // Behind the popup; swallows the touches meant for what lies under it.
    engine::Ref<engine::Image> _backGroundInputBlocker;
    PopupTypes _type = PopupTypes::LevelEndPopup;
};

}  // namespace UI::Popups
