/*
 * Watches for releases with the holder on target and stages a short freeze with a camera switch,
 * using delayed calls tied to its own object.
 */
#include "minigames/dartmyex/bullseye_manager.h"

#include <cmath>

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(BullseyeManager);

// Both bounds are strict and z is ignored: (0.1, 1.3) hits, as 0.15 < 0.25 and 0.1 < 0.15, while y
// 1.45 misses by being 0.3 off.
bool BullseyeManager::OnBullseye(const engine::Vector3& holder) {
    return std::fabs(holder.y - 1.15f) < 0.25f && std::fabs(holder.x) < 0.15f;
}

void BullseyeManager::Reflect(engine::Fields& f) {
    f.Field("_inputManager", _inputManager);
    f.Field("_dartMovingObject", _dartMovingObject);
    f.Field("_closeCamera", _closeCamera);
    f.Field("_mainCamera", _mainCamera);
}

void BullseyeManager::Start() {
    if (ShirtCleaningInputManager* input = _inputManager.get())
        input->OnReleased.Add(this, &BullseyeManager::OnReleased);
}

void BullseyeManager::OnReleased() {
    engine::Transform* holder = _dartMovingObject.get();
    if (!holder || !OnBullseye(holder->position())) return;
    engine::Tween::DelayedCall(gameObject(), kFreezeDelay, [this] { Freeze(); });
    // Runs on real time because the freeze sets the time scale to 0, where a scaled delay would
    // never finish.
    engine::Tween::DelayedCall(gameObject(), kResumeRealSeconds, [this] {
        Resume();
    }).SetIgnoreTimeScale(true);
}

void BullseyeManager::Freeze() {
    _frozen = true;
    engine::Time::set_timeScale(0.f);
    if (auto* close = _closeCamera.get()) close->SetActive(true);
    if (auto* main = _mainCamera.get()) main->SetActive(false);
}

void BullseyeManager::Resume() {
    _frozen = false;
    engine::Time::set_timeScale(1.f);
    engine::Tween::DelayedCall(gameObject(), kCloseUpAfterResume, [this] {
        if (auto* close = _closeCamera.get()) close->SetActive(false);
        if (auto* main = _mainCamera.get()) main->SetActive(true);
    });
}

void BullseyeManager::OnDisable() {
    // Cancelled first, so no pending call can freeze the game after this object has gone inactive.
    engine::Tween::Cancel(gameObject());
    // Only a freeze made here is undone; otherwise the time scale is left alone.
    if (!_frozen) return;
    _frozen = false;
    engine::Time::set_timeScale(1.f);
}

}  // namespace GameMechBehaviours::MiniGames
