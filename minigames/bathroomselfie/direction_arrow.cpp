/*
 * Marks an arrow as hit and plays its exit on the image, not on the component's own object.
 * SetIsHit keeps the flag that IsHit reports, and a true value also runs Disappear. Awake looks
 * for an image among the children when none was set.
 */
#include "minigames/bathroomselfie/direction_arrow.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(DirectionArrow);

void DirectionArrow::Reflect(engine::Fields& f) {
    f.Field("_image", _image);
}

void DirectionArrow::Awake() {
    if (!_image) _image = engine::Ref<engine::Image>(GetComponentInChildren<engine::Image>(true));
}

void DirectionArrow::SetIsHit(bool value) {
    _isHit = value;
    // Passing false only clears the flag; it does not undo an exit.
    if (value) Disappear();
}

void DirectionArrow::Disappear() {
    engine::Image* image = _image.get();
    if (!image) return;
    engine::GameObject* go = image->gameObject();
    // The fade keeps real time so that a slowed game still clears the arrow.
    engine::Tween::Alpha(go, 0.f, kDisappearSeconds).SetIgnoreTimeScale(true);
    const engine::Color c = image->color();
    image->set_color({0.15f, 1.f, 0.16f, c.a});
    engine::Transform* t = image->transform();
    engine::Transform* arrow = transform();
    engine::Transform* grandparent = arrow->parent() ? arrow->parent()->parent() : nullptr;
    // Done before the lift starts, as the lift moves along the new parent's local Y.
    t->SetParent(grandparent ? grandparent : arrow->parent(), true);
    engine::Tween::MoveLocalY(go, kLiftY, kDisappearSeconds);
}

}  // namespace GameMechBehaviours::MiniGames
