#pragma once
// One property a clip's curve drives, resolved from the curve's path and property name below an
// animator's object. Resolving walks the hierarchy and the components once (when a state is
// entered); reading and writing afterwards go through handles, so a target destroyed in the
// meantime is skipped, never touched.
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

class AnimatedProperty {
public:
    AnimatedProperty() = default;

    // Finds what `curve` drives below `root`. Null, with the reason in `why`, when the path
    // names no object or the object lacks what the property needs.
    static bool Resolve(GameObject* root, const ClipCurve& curve, AnimatedProperty* out,
                        std::string* why);

    // The target is still there.
    bool alive() const;
    float Get() const;
    // Euler channels are written through SetEuler, which needs all three angles.
    void Set(float value);

    AnimatedPropertyKind kind() const { return name_.kind; }
    int channel() const { return name_.channel; }
    // The object the property sits on (the transform's object for transform properties).
    GameObject* object() const { return object_.get(); }
    // Two bindings drive the same value.
    bool SameTarget(const AnimatedProperty& o) const;

private:
    AnimatedPropertyName name_;
    int materialIndex_ = 0;
    Ref<GameObject> object_;
    Ref<Component> component_;
    float* field_ = nullptr;  // inside component_, for reflected fields
};

}  // namespace engine
