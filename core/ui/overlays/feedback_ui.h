#pragma once
// A short message that pops up and fades ("No video available!"). It is never opened or closed
// through the manager: callers fetch it and show a text; its object is active from the start.
#include <string>

#include "core/ui/overlay_ui.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace UI::Overlays {

class FeedbackUI : public OverlayUI {
    ENGINE_COMPONENT(FeedbackUI)
public:
    // A second call while the first still shows replaces the text and plays again.
    void ShowFeedBackText(const std::string& message);

    void Reflect(engine::Fields& f) override;

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any& parameters) override;
    void OnBeforeClose() override;
    void OnAfterClose() override;

private:
    engine::Ref<engine::Text> _feedbackText;
    engine::Ref<engine::Animator> _feedbackAnimator;
};

}  // namespace UI::Overlays
