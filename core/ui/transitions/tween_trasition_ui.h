#pragma once
// The base of the transitions driven by tweens; on its own it does nothing at all.
#include <string>

#include "core/ui/transition_ui.h"

namespace UI::Transition {

class TweenTrasitionUI : public TransitionUI {
    ENGINE_COMPONENT(TweenTrasitionUI)
public:
    virtual void OnAnimEventOccured(const std::string&) {}

protected:
    TweenTrasitionUI() = default;
    void OnBeforeOpen(const std::any&) override {}
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override {}
    void OnAfterClose() override {}
};

}  // namespace UI::Transition
