#pragma once
// Holds one particle of a rope at a target transform (a hand, a hook, a character's harness).
// The target may be re-set at run time; without one, or while disabled, the particle is free.
// Left without a rope, it holds the nearest rope at or above its own object, so a rope's
// attachments can sit on its children and come along when the rope is copied.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/rope/rope.h"

namespace engine {

class Transform;

class RopeParticleAttachment : public Behaviour {
    ENGINE_COMPONENT(RopeParticleAttachment)
public:
    // The particle held; negative counts from the end (-1: the last).
    int particle = -1;

    // The rope held: the one set, else the nearest at or above this object.
    Rope* rope() const;
    void set_rope(Rope* rope);
    Transform* target() const { return target_.get(); }
    void set_target(Transform* target) { target_ = Ref<Transform>(target); }
    // The particle's index in a rope of `count`, or -1 when outside it.
    int ParticleIndex(int count) const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Rope* OwnRope() const;

    Ref<Rope> rope_;
    Ref<Rope> joined_;  // the rope this attachment reported itself to
    Ref<Transform> target_;
};

}  // namespace engine
