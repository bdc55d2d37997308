/*
 * Runs the round from activation to the win. Activation fills the shop, hooks the gun's cancel
 * event to it and publishes the instance. The shop calls FinishGame on the last purchase, which
 * unhooks the event and lays out the exit as delayed calls at 0.5 s, 2 s and 3.5 s, all ahead of
 * the 6 s delay handed to FinishMiniGame.
 */
#include "minigames/sugardaddyexperience/money_gun_minigame_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/tween/tween.h"
#include "minigames/sugardaddyexperience/money_gun_camera_follow.h"
#include "minigames/sugardaddyexperience/money_gun_controller.h"
#include "minigames/sugardaddyexperience/upgradable_object_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(MoneyGunMinigameManager);

namespace {
// A function-local static is built on first use, whatever the order in which files initialize; the
// reset hook below empties it along with the engine's other statics.
engine::Ref<MoneyGunMinigameManager>& InstanceRef() {
    static engine::Ref<MoneyGunMinigameManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { InstanceRef() = {}; });
}  // namespace

MoneyGunMinigameManager* MoneyGunMinigameManager::Instance() {
    return InstanceRef().get();
}

void MoneyGunMinigameManager::RegisterOperations(engine::Operations<MoneyGunMinigameManager>& ops) {
    ops.Add("FinishGame", &MoneyGunMinigameManager::FinishGame);
    ops.Add("Score", &MoneyGunMinigameManager::Score);
}

void MoneyGunMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_canvas", _canvas);
    f.Field("_camera", _camera);
    f.Field("_upgradableObjectManager", _upgradableObjectManager);
    f.Field("_controller", _controller);
    f.Field("_animator", _animator);
}

// Initialize comes first so that the object list is filled before a cancel can reach CancelAll. A
// missing gun skips the hook but still leaves the shop set up.
void MoneyGunMinigameManager::OnJustBeforeMiniGameActivated(int) {
    UpgradableObjectManager* objects = _upgradableObjectManager.get();
    MoneyGunController* gun = _controller.get();
    if (objects) objects->Initialize(this);
    if (objects && gun) gun->OnCancel.Add(objects, &UpgradableObjectManager::CancelAll);
    InstanceRef() = engine::Ref<MoneyGunMinigameManager>(this);
}

void MoneyGunMinigameManager::OnJustBeforeMiniGameDeActivated() {
    Managers::VibrationManager::StopAllHaptics();
}

void MoneyGunMinigameManager::FinishGame() {
    MoneyGunController* gun = _controller.get();
    // Must name the same target and method as the Add made on activation, or the hook stays in
    // place.
    if (UpgradableObjectManager* objects = _upgradableObjectManager.get(); objects && gun)
        gun->OnCancel.Remove(objects, &UpgradableObjectManager::CancelAll);
    if (MoneyGunCameraFollow* follow = gun ? gun->cameraFollow() : nullptr) follow->Enabled = false;
    // Stand-alone, so it outlives nothing: a minigame torn down meanwhile is skipped.
    engine::Tween::DelayedCall(kOutroDelay, [self = engine::Ref<MoneyGunMinigameManager>(this)] {
        MoneyGunMinigameManager* m = self.get();
        if (!m) return;
        if (engine::Animator* a = m->_animator.get()) a->set_enabled(true);
        Managers::VibrationManager::Vibrate(HapticKind::Failure);
    });
    engine::Tween::DelayedCall(gameObject(), kDisposeDelay, [this] {
        if (MoneyGunController* c = _controller.get()) {
            c->Dispose();
            c->transform()->set_position({0.f, 0.f, 0.f});
        }
        // Nested, so its 1.5 s count from the dispose call: 2 + 1.5 = 3.5 s after FinishGame.
        engine::Tween::DelayedCall(gameObject(), kCameraResetDelay, [this] {
            if (engine::Camera* cam = _camera.get())
                cam->transform()->set_localPosition({0.f, 0.f, 0.f});
        });
    });
    FinishMiniGame(true, kWinFinishDelay);
}

}  // namespace GameMechBehaviours::MiniGames
