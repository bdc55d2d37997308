#pragma once
// Small additions to the tween library: a cancellable handle, and chaining completions.
#include <functional>
#include <memory>

#include "core/util/tween_wrapper.h"

namespace engine {
class TweenDescr;
class GameObject;
}  // namespace engine

namespace Utilities {

class LTweenExtension {
public:
    static std::shared_ptr<TweenWrapper> GetWrapped(engine::TweenDescr& descriptor,
                                                    engine::GameObject* object);
    // Runs `additionalOnComplete` after the completion the tween already has.
    static engine::TweenDescr& AddOnComplete(engine::TweenDescr& descriptor,
                                             std::function<void()> additionalOnComplete);
};

}  // namespace Utilities
