/*
 * Supplies the plain transition's hooks, which do nothing but log an error naming the hook and the
 * object. A transition that lacks an override thus shows up in the log while the program goes on.
 * Overrides should not call these versions.
 */
#include "core/ui/transition_ui.h"

#include "engine/content/object_path.h"
#include "engine/content/reflect.h"
#include "engine/core/log.h"

namespace UI::Transition {

ENGINE_REGISTER_COMPONENT(TransitionUI);

namespace {
void NotImplemented(const TransitionUI* t, const char* hook) {
    engine::Log::Error("NotImplementedException: TransitionUI.{} on {}", hook,
                       engine::DescribeObject(t));
}
}  // namespace

void TransitionUI::OnBeforeOpen(const std::any&) { NotImplemented(this, "OnBeforeOpen"); }
void TransitionUI::OnAfterOpen(const std::any&) { NotImplemented(this, "OnAfterOpen"); }
void TransitionUI::OnBeforeClose() { NotImplemented(this, "OnBeforeClose"); }
void TransitionUI::OnAfterClose() { NotImplemented(this, "OnAfterClose"); }

void TransitionUI::Reflect(engine::Fields& f) {
    BaseUI::Reflect(f);
    // Read from the scene data; TransitionType reports it to tell transitions apart.
    f.Field("_type", _type);
}

}  // namespace UI::Transition
