/*
 * Wraps a tween in a shared cancellable handle, and chains a further callback behind the
 * completion a tween already has.
 */
#include "core/util/l_tween_extension.h"

#include "engine/tween/tween.h"

namespace Utilities {

std::shared_ptr<TweenWrapper> LTweenExtension::GetWrapped(engine::TweenDescr& descriptor,
                                                          engine::GameObject* object) {
    return std::make_shared<TweenWrapper>(descriptor, object);
}

engine::TweenDescr& LTweenExtension::AddOnComplete(engine::TweenDescr& descriptor,
                                                   std::function<void()> additionalOnComplete) {
    if (!additionalOnComplete) return descriptor;
    // Taken before SetOnComplete replaces it. The new callback holds both functions, so repeated
    // calls nest and run in the order they were added.
    std::function<void()> previous = descriptor.onComplete();
    return descriptor.SetOnComplete(
        [previous = std::move(previous), additional = std::move(additionalOnComplete)] {
            if (previous) previous();
            additional();
        });
}

}  // namespace Utilities
