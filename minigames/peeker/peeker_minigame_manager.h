#pragma once
// Peeker: the player hides round a corner and holds a finger down to peek at the couple; five
// seconds of peeking in all wins. The cheated partner looks up now and then: a red frame warns
// while they look, and being seen peeking (or pressing while they look) is a catch. The first
// catch halves the time collected, the second loses the level, whose popup opens when the
// partner's angry animation says so.
#include <memory>
#include <string>

#include "core/game/easy_tutorial_handler.h"
#include "core/levels/mini_game_manager.h"
#include "core/util/anim_event_trigger_detector.h"
#include "core/util/tween_wrapper.h"
#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "minigames/peeker/peeker_cheat_bar.h"
#include "minigames/peeker/peeker_input.h"

namespace GameMechBehaviours::MiniGames {

class PeekerMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(PeekerMinigameManager)
public:
    static constexpr float kWinFinishDelay = 3.5f;
    static constexpr float kTurnSeconds = 0.5f;
    static constexpr float kOpeningPanSeconds = 1.f;
    static constexpr float kCaughtTurnSeconds = 0.1f;
    static constexpr float kShakeSeconds = 0.1f;
    static constexpr float kRedFadeSeconds = 1.f;
    static constexpr float kPeekingEmissionRate = 50.f;

    PeekerMinigameManager();

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void FixedUpdate() override;

    float counter() const { return _counter; }
    float maxTime() const { return _maxTime; }
    int failCount() const { return _failCount; }
    bool inputDown() const { return _inputDown; }
    bool lookingToUs() const { return _lookingToUs; }
    bool finished() const { return _finished; }
    bool win() const { return _win; }
    bool tutoFinished() const { return _tutoFinished; }
    PeekerInput* inputManager() const { return _inputManager.get(); }
    PeekerCheatBar* cheatBar() const { return _peekerCheatBar.get(); }
    engine::Animator* cheatedAnimator() const { return _cheatedAnimator.get(); }
    engine::Image* redImage() const { return _redImage.get(); }
    const engine::Vector3& cameraShakePosition() const { return _cameraShake; }
    const engine::Vector3& startRot() const { return _startRot; }
    const engine::Vector3& lookRot() const { return _lookRot; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

private:
    void _inputManager_Selected();
    void _inputManager_Released();
    void inputManager_Released(float time);
    void _cheatedAnimEvent_AnimEventOccured(const std::string& name);
    // The other two characters' events are heard but not acted on.
    void _otherAnimEvent_AnimEventOccured(const std::string&) {}
    void Caught();
    void Fail();
    void CameraShake();
    void ParticleEmitter(float rate);
    // Cancels the running camera turn (without its completion) and starts one to `euler`.
    engine::TweenDescr& RotateCamera(const engine::Vector3& euler, float time);
    void FadeRed(float from, float to, float time);

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<PeekerInput> _inputManager;
    engine::Ref<PeekerCheatBar> _peekerCheatBar;
    engine::Ref<engine::Animator> _manAnimator;
    engine::Ref<engine::Animator> _cheaterAnimator;
    engine::Ref<engine::Animator> _cheatedAnimator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _manAnimEvent;
    engine::Ref<Utilities::AnimEventTriggerDetector> _cheaterAnimEvent;
    engine::Ref<Utilities::AnimEventTriggerDetector> _cheatedAnimEvent;
    engine::Ref<engine::Transform> _startTransform;
    engine::Ref<engine::Transform> _lookTransform;
    engine::Ref<engine::Transform> _finishTransform;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Ref<engine::Image> _redImage;
    engine::Ref<Tutorial::EasyTutorialHandler> _tuto;

    engine::Vector3 _startRot{0.f};
    engine::Vector3 _lookRot{0.f};
    engine::Vector3 _cameraStart{0.f};
    engine::Vector3 _cameraShake{0.03f, 0.03f, 0.f};

    float _counter = 0.f;
    float _maxTime = 5.f;
    int _failCount = 0;

    bool _initialized = false;
    bool _inputDown = false;
    bool _lookingToUs = false;
    bool _finished = false;
    bool _tutoFinished = false;
    bool _win = false;

    std::shared_ptr<Utilities::TweenWrapper> _rotTween;
    std::shared_ptr<Utilities::TweenWrapper> _shakeTween;
    std::shared_ptr<Utilities::TweenWrapper> _redTween;
};

}  // namespace GameMechBehaviours::MiniGames
