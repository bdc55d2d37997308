/*
 * Matches a touched pick-up's tag against the list of wearables, swaps the meshes on the
 * character, then retires the pick-up.
 */
#include "minigames/stealthmaster/thief_clothes_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(ThiefClothesController);

void ThiefClothesController::Wearable::Reflect(engine::Fields& f) {
    f.Field("_wear", _wear);
    f.Field("_meshToBeClosed", _meshToBeClosed);
    f.Field("objectTag", objectTag);
}

void ThiefClothesController::Reflect(engine::Fields& f) {
    f.Field("_wears", _wears);
}

void ThiefClothesController::GetDress(const std::string& wearName) {
    // The first entry with the tag wins and later duplicates are ignored. Wearables put on earlier
    // stay on. An unknown tag changes nothing and is logged.
    for (auto& w : _wears) {
        if (w.objectTag != wearName) continue;
        if (auto* hide = w._meshToBeClosed.get()) hide->SetActive(false);
        if (auto* wear = w._wear.get()) wear->SetActive(true);
        return;
    }
    engine::Log::Error("ThiefClothesController: {} has nothing to wear for '{}'",
                       gameObject()->name(), wearName);
}

void ThiefClothesController::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->gameObject()->layer() != kWearableLayer) return;
    engine::GameObject* pickUp = other->gameObject();
    GetDress(pickUp->tag());
    if (auto* anim = pickUp->GetComponent<engine::Animator>()) anim->SetTrigger("Picked");
    // Keeps the same pick-up from being collected again while its animation plays. This happens
    // even when no wearable matched.
    if (auto* box = pickUp->GetComponent<engine::BoxCollider>()) box->set_enabled(false);
}

}  // namespace GameMechBehaviours::MiniGames
