#pragma once
// The consent dialog of the mediation stand-in as a person sees it: a full-screen screen over
// everything, taking every press, answered with its "Allow" or "Deny" button.
#include <functional>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/ui/button.h"

namespace sdk {

class StandInConsentDialog : public engine::Script {
    ENGINE_COMPONENT(StandInConsentDialog)
public:
    // `onChoice(allowed)` runs once, when the player presses one of the buttons.
    void Open(std::function<void(bool allowed)> onChoice);
    bool isOpen() const { return open_; }
    void Allow() { Choose(true); }
    void Deny() { Choose(false); }

    void Reflect(engine::Fields& f) override;
    void OnDestroy() override;

    engine::Ref<engine::Button> _allowButton;
    engine::Ref<engine::Button> _denyButton;

private:
    void Choose(bool allowed);

    bool open_ = false;
    std::function<void(bool)> onChoice_;
};

}  // namespace sdk
