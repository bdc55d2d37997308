#pragma once
// Full-screen layers; one is active at a time.
#include "core/ui/base_ui.h"
#include "core/ui/ui_types.h"

namespace UI::Panels {

class PanelUI : public BaseUI {
    ENGINE_COMPONENT(PanelUI)
public:
    PanelTypes PanelType() const { return _type; }
    void Reflect(engine::Fields& f) override;

protected:
    PanelTypes _type = PanelTypes::GamePanel;
};

}  // namespace UI::Panels
