/*
 * Applies a verdict to the stamp in one call: a light vibration, the ink material, the splash
 * colour and the animation trigger. The mesh, splash and animator are each optional, and a missing
 * one does not hold up the others.
 */
#include "minigames/common/stamp_controller.h"

#include "core/feedback/vibration_manager.h"
#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(StampController);

void StampController::StampMaterial::Reflect(engine::Fields& f) {
    f.Field("Red", Red);
    f.Field("Green", Green);
}

void StampController::RegisterOperations(engine::Operations<StampController>& ops) {
    ops.Add("Vibration", &StampController::Vibration);
}

void StampController::Reflect(engine::Fields& f) {
    f.Field("_animator", _animator);
    f.Field("_meshRenderer", _meshRenderer);
    f.Field("_splashParticle", _splashParticle);
    f.Field("_stampMaterial", _stampMaterial);
}

void StampController::Use(bool yes) {
    Managers::VibrationManager::TransientVibration(0.5f, 1.f);
    const engine::Material& ink = yes ? _stampMaterial.Green : _stampMaterial.Red;
    if (auto* mesh = _meshRenderer.get()) {
        auto& slots = mesh->materials();
        // A mesh with a single material has no slot 1 yet; growing the list to two keeps the write
        // below in range.
        if (slots.size() <= kInkSlot) slots.resize(kInkSlot + 1);
        slots[kInkSlot] = ink;
    }
    ChangeSplashColor(ink.color);
    if (auto* animator = _animator.get()) animator->SetTrigger("Stamp");
}

void StampController::ChangeSplashColor(const engine::Color& color) {
    if (auto* splash = _splashParticle.get())
        splash->main.startColor = engine::MinMaxGradient{color};
}

// Bound by name as an operation. Its first argument is 1 where Use passes 0.5, so the two pulses
// differ.
void StampController::Vibration() {
    Managers::VibrationManager::TransientVibration(1.f, 1.f);
}

}  // namespace GameMechBehaviours::MiniGames
