#pragma once
// A burst of particles over the screen; it closes itself once the last particle has died.
#include <memory>

#include "core/ui/transition_ui.h"
#include "core/util/tween_wrapper.h"

namespace UI::Transition {

class TransitionParticleUI : public TransitionUI {
    ENGINE_COMPONENT(TransitionParticleUI)
public:
    // Seconds from the start of the effect until its last particle is gone.
    virtual float MaxParticleLifeTime() const = 0;

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any& parameters) override;
    void OnBeforeClose() override {}
    void OnAfterClose() override {}

    std::shared_ptr<Utilities::TweenWrapper> _tweenWrapper;
};

}  // namespace UI::Transition
