/*
 * Shows a message by setting the text and firing the animator's trigger, with no open or closed
 * state of its own. The four open and close hooks only log an error, so a call made through the
 * manager by mistake shows up in the log.
 */
#include "core/ui/overlays/feedback_ui.h"

#include "engine/anim/animator.h"
#include "engine/content/object_path.h"
#include "engine/content/reflect.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(FeedbackUI);

namespace {
// Logs the hook and the object's description instead of throwing, so the game runs on.
void NotImplemented(const FeedbackUI* f, const char* hook) {
    engine::Log::Error("NotImplementedException: FeedbackUI.{} on {}", hook,
                       engine::DescribeObject(f));
}
}  // namespace

void FeedbackUI::ShowFeedBackText(const std::string& message) {
    // The text is set before the trigger, so the animation never starts on the old message. A
    // missing reference skips only its own half.
    if (auto* text = _feedbackText.get()) text->set_text(message);
    if (auto* animator = _feedbackAnimator.get()) animator->SetTrigger("Show");
}

// Only fetched and used through ShowFeedBackText: opening or closing it is a mistake.
void FeedbackUI::OnBeforeOpen(const std::any&) { NotImplemented(this, "OnBeforeOpen"); }
void FeedbackUI::OnAfterOpen(const std::any&) { NotImplemented(this, "OnAfterOpen"); }
void FeedbackUI::OnBeforeClose() { NotImplemented(this, "OnBeforeClose"); }
void FeedbackUI::OnAfterClose() { NotImplemented(this, "OnAfterClose"); }

void FeedbackUI::Reflect(engine::Fields& f) {
    OverlayUI::Reflect(f);
    f.Field("_feedbackText", _feedbackText);
    f.Field("_feedbackAnimator", _feedbackAnimator);
}

}  // namespace UI::Overlays
