#pragma once
// Short full-screen effects over a level change. A transition closes itself when its effect
// ends. The plain class has no effect of its own: every shown transition overrides the hooks.
#include "core/ui/base_ui.h"
#include "core/ui/ui_types.h"

namespace UI::Transition {

class TransitionUI : public BaseUI {
    ENGINE_COMPONENT(TransitionUI)
public:
    TransitionParticleTypes TransitionType() const { return _type; }
    void Reflect(engine::Fields& f) override;

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any& parameters) override;
    void OnBeforeClose() override;
    void OnAfterClose() override;

    TransitionParticleTypes _type = TransitionParticleTypes::PrimarySetParticles;
};

}  // namespace UI::Transition
