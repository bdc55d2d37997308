#pragma once
// Sits on the rate-us overlay's animated object: the ending animation's event marks it finished.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace UI::Overlays {

class AndroidRateUsPopUpAnimatorEvents : public engine::Script {
    ENGINE_COMPONENT(AndroidRateUsPopUpAnimatorEvents)
public:
    bool EndingAnimFinished() const { return _endingAnimFinished; }
    void set_EndingAnimFinished(bool value) { _endingAnimFinished = value; }

    // Called by the ending animation's event.
    void OnEndingAnimFinishedAnimEvent() { _endingAnimFinished = true; }

    static void RegisterOperations(engine::Operations<AndroidRateUsPopUpAnimatorEvents>& ops);

private:
    bool _endingAnimFinished = false;
};

}  // namespace UI::Overlays
