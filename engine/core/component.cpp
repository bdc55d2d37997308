/*
 * Answers a component's questions through its game object, falling back to null, an empty string
 * or false when it has none.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::tag() const {
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(const std::string& t) const { return tag() == t; }

bool Component::IsBeingDestroyed() const {
    return destroyRequested_ || (gameObject_ && gameObject_->IsBeingDestroyed());
}

void Behaviour::set_enabled(bool value) {
    if (enabled_ == value) return;
    // The world makes the change when there is one; without it only the flag is stored and no
    // callback runs from here.
    if (World* w = World::Current())
        w->SetBehaviourEnabled(this, value);
    else
        enabled_ = value;
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

}  // namespace engine
