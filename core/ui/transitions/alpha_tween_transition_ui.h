#pragma once
// A dimming image faded in over the screen; CloseYourself fades it out and closes.
#include <memory>

#include "core/ui/transitions/tween_trasition_ui.h"
#include "core/util/tween_wrapper.h"

namespace engine {
class Image;
}

namespace UI::Transition {

class AlphaTweenTransitionUI : public TweenTrasitionUI {
    ENGINE_COMPONENT(AlphaTweenTransitionUI)
public:
    // 230 of 255.
    static constexpr float kShownAlpha = 0.9019608f;
    static constexpr float kFadeSeconds = 0.3f;

    // The image has faded in.
    engine::Event<> ImageShown;

    void CloseYourself();

    static void RegisterOperations(engine::Operations<AlphaTweenTransitionUI>& ops);
    void Reflect(engine::Fields& f) override;

protected:
    void OnAfterOpen(const std::any& parameters) override;

private:
    void Fade(float from, float to, std::function<void()> done);

    engine::Ref<engine::Image> _image;
    std::shared_ptr<Utilities::TweenWrapper> _alphaTween;
};

}  // namespace UI::Transition
