/*
 * Drives the character by modes: a drag means Walking, a release means Idle, and entering an area
 * picks Eating, Enjoying or the mask and stream sequence. SetMode sets the animator and the bar,
 * Update then raises or drains the fill to suit the mode, and FixedUpdate moves the body. While
 * the sequence runs, inputDisabled holds off steering, turning, movement and bar steps together.
 * The sequence goes from PuttingMask through ActivateMaskOnFace and the chat's completion event
 * back to Idle, which gives input back.
 */
#include "minigames/prototype/tavenly_character_behaviour.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "minigames/prototype/camera_follow.h"
#include "minigames/prototype/tavenly_character_bar_controller.h"
#include "minigames/prototype/tavenly_input_manager.h"
#include "minigames/prototype/tavenly_interaction_area.h"
#include "minigames/prototype/tavenly_stat_controller.h"
#include "minigames/prototype/tavenly_stream_chat_interaction.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

ENGINE_REGISTER_COMPONENT(TavenlyCharacterBehaviour);

void TavenlyCharacterBehaviour::RegisterOperations(
    engine::Operations<TavenlyCharacterBehaviour>& ops) {
    ops.Add("ActivateMaskOnFace", &TavenlyCharacterBehaviour::ActivateMaskOnFace);
}

void TavenlyCharacterBehaviour::Reflect(engine::Fields& f) {
    f.Field("HappinessStat", HappinessStat);
    f.Field("HungerinessStat", HungerinessStat);
    f.Field("HygieneStat", HygieneStat);
    f.Field("TavenlyCharacterBarController", TavenlyCharacterBarController);
    f.Field("Camera", Camera);
    f.Field("_inputManager", _inputManager);
    f.Field("_playerAnimator", _playerAnimator);
    f.Field("_body", _body);
    f.Field("BarCanvas", BarCanvas);
    f.Field("_uiBarChangeOffset", _uiBarChangeOffset);
    f.Field("_speed", _speed);
    f.Field("ChatInteraction", ChatInteraction);
    f.Field("_maskOnFace", _maskOnFace);
    f.Field("IncreaseParticle", IncreaseParticle);
    f.Field("_lerpTimeMov", _lerpTimeMov);
    f.Field("_lerpTimeRot", _lerpTimeRot);
}

void TavenlyCharacterBehaviour::Awake() {
    // A reference set in the scene wins; the component on this object is the fallback.
    if (!_body) _body = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    if (!_playerAnimator)
        _playerAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    Initialize();
}

void TavenlyCharacterBehaviour::Initialize() {
    // Every start begins from middling stats; popularity is kept.
    StoreStat(TavenlyDataKeys::__HUNGER_STAT__, 0.5f);
    StoreStat(TavenlyDataKeys::__HAPPY_STAT__, 0.5f);
    StoreStat(TavenlyDataKeys::__HYGIENE_STAT__, 0.5f);
    if (auto* camera = Camera.get())
        _cameraFollow = engine::Ref<CameraFollow>(camera->GetComponent<CameraFollow>());
    // The chat's end is what leads out of the stream sequence. OnDestroy removes this handler, so
    // the chat doesn't call a destroyed character.
    if (auto* chat = ChatInteraction.get())
        chat->OnComplete.Add(this, &TavenlyCharacterBehaviour::ChangeBackToWalking);
    _currentMode = PlayerMode::Idle;
    inputDisabled = false;
    Subscribe(true);
    _walker.currentRotDir = engine::Vec3::up;
    engine::Tween::DelayedCall(gameObject(), kFirstStatDelay, [this] {
        if (auto* stat = HappinessStat.get()) stat->Activate();
    });
}

void TavenlyCharacterBehaviour::OnDestroy() {
    Subscribe(false);
    if (auto* chat = ChatInteraction.get())
        chat->OnComplete.Remove(this, &TavenlyCharacterBehaviour::ChangeBackToWalking);
}

// Dispose and OnDestroy can both ask for removal, so _subscribed goes along as the record of the
// current state.
void TavenlyCharacterBehaviour::Subscribe(bool on) {
    DpadWalker::Subscribe(_inputManager.get(), this, on, _subscribed);
}

void TavenlyCharacterBehaviour::Stop() {
    _walker.Halt(_body.get());
}

// Hiding here deactivates the bar at once, while the idle path in HandleUIBar shrinks it first and
// deactivates it afterwards.
void TavenlyCharacterBehaviour::ShowBar(bool shown) {
    auto* bar = TavenlyCharacterBarController.get();
    if (!bar) return;
    engine::GameObject* go = bar->gameObject();
    if (shown) {
        go->SetActive(true);
        engine::Tween::Scale(go, engine::Vec3::one, kBarSeconds);
    } else {
        go->SetActive(false);
        engine::Tween::Scale(go, engine::Vec3::zero, kBarSeconds);
    }
}

void TavenlyCharacterBehaviour::SetMode(PlayerMode mode) {
    _currentMode = mode;
    auto* animator = _playerAnimator.get();
    auto set = [animator](const char* name, bool value) {
        if (animator) animator->SetBool(name, value);
    };
    // A case sets only the flags it names, and the others carry over from the mode before:
    // Walking, for example, leaves Selfie as it was.
    switch (mode) {
        case PlayerMode::Idle:
            Stop();
            // Idle is also the way out of the stream sequence, so it has to give input back.
            inputDisabled = false;
            set("Selfie", false);
            set("Walk", false);
            set("Cheer", false);
            break;
        case PlayerMode::Enjoying:
            // The icon and the saved fill are set before the bar appears, so it opens on this
            // mode's stat and rises from there.
            if (auto* bar = TavenlyCharacterBarController.get()) bar->SetIconForBar(mode);
            ShowBar(true);
            set("Walk", false);
            set("Cheer", true);
            break;
        case PlayerMode::Walking:
            // Stops new particles while walking; the next completed rise in HandleUIBar sets the
            // rate again.
            if (auto* particles = IncreaseParticle.get()) particles->emission.rateOverTime = 0.f;
            ShowBar(false);
            set("Cheer", false);
            set("Walk", true);
            break;
        case PlayerMode::StreamingPhone:
            set("Walk", false);
            set("Cheer", false);
            set("Selfie", true);
            break;
        case PlayerMode::Cleaning:
            break;
        case PlayerMode::Eating:
            if (auto* bar = TavenlyCharacterBarController.get()) bar->SetIconForBar(mode);
            ShowBar(true);
            set("Walk", false);
            set("Cheer", false);
            set("Selfie", false);
            break;
        case PlayerMode::PuttingMask:
            set("Walk", false);
            set("Cheer", false);
            set("Selfie", false);
            // Nothing here schedules the next step: ActivateMaskOnFace, registered as a named
            // operation, carries the sequence on.
            if (animator) animator->SetTrigger("PuttingMask");
            break;
    }
}

void TavenlyCharacterBehaviour::OnSelected(engine::Vector3) {
    if (inputDisabled) return;
    // Hands the body back to physics at the touch, before a drag steers it.
    if (auto* body = _body.get()) body->set_isKinematic(false);
}

void TavenlyCharacterBehaviour::OnDragged(engine::Vector3 ratio) {
    if (inputDisabled) return;
    // Set again on every drag event that gets this far, so moving off ends Eating or Enjoying.
    SetMode(PlayerMode::Walking);
    _walker.Steer(ratio);
}

void TavenlyCharacterBehaviour::OnReleased() {
    if (inputDisabled) return;
    Stop();
    SetMode(PlayerMode::Idle);
}

void TavenlyCharacterBehaviour::Update() {
    if (inputDisabled) return;
    // The bar faces the way the camera looks, so it reads flat on the screen.
    if (auto* canvas = BarCanvas.get(); canvas && Camera) {
        const engine::Quaternion view = Camera->transform()->rotation();
        canvas->transform()->set_rotation(
            engine::Quat::LookRotation(view * engine::Vec3::forward, view * engine::Vec3::up));
    }
    _walker.Turn(transform(), _lerpTimeRot);
    // Walking, Cleaning and the stream modes match neither branch and leave the fill alone.
    if (_currentMode == PlayerMode::Idle)
        HandleUIBar(false);
    else if (_currentMode == PlayerMode::Eating || _currentMode == PlayerMode::Enjoying)
        HandleUIBar(true);
}

void TavenlyCharacterBehaviour::FixedUpdate() {
    if (inputDisabled) return;
    _walker.Move(_body.get(), _lerpTimeMov, _speed);
    // Only the position is copied here; Update sets the canvas rotation from the camera, so the
    // bar doesn't turn with the character.
    if (auto* canvas = BarCanvas.get()) canvas->transform()->set_position(transform()->position());
}

void TavenlyCharacterBehaviour::WriteFill(float value) {
    auto* bar = TavenlyCharacterBarController.get();
    auto* fill = bar ? bar->FillingBarImage.get() : nullptr;
    if (!fill) return;
    // A step may aim past either end: from 0.95 with a step of 0.1 the tween runs to 1.05 and the
    // bar stops at 1. The colour is then chosen from the clamped value.
    fill->set_fillAmount(std::clamp(value, 0.f, 1.f));
    HandleUIBarColor(fill->fillAmount());
}

// Plays one rise or fall of _uiBarChangeOffset. Update asks for it frame after frame, but the call
// returns while the fill image is still tweening, so the steps follow one another instead of
// piling up.
void TavenlyCharacterBehaviour::HandleUIBar(bool rising) {
    auto* bar = TavenlyCharacterBarController.get();
    engine::Image* fill = bar ? bar->FillingBarImage.get() : nullptr;
    if (!fill) return;
    engine::GameObject* image = fill->gameObject();
    if (engine::Tween::IsTweening(image)) return;
    const bool barShown = bar->gameObject()->activeSelf();
    const float from = fill->fillAmount();
    const PlayerMode mode = _currentMode;
    // The key is fixed when the step begins, so a change of mode during the tween still credits
    // the stat the step was for. Idle has no key: its drain lowers the fill and leaves the saved
    // stats alone.
    const char* key = mode == PlayerMode::Eating     ? TavenlyDataKeys::__HUNGER_STAT__
                      : mode == PlayerMode::Enjoying ? TavenlyDataKeys::__HAPPY_STAT__
                                                     : nullptr;
    const float step = _uiBarChangeOffset;
    if (rising) {
        if (!barShown) ShowBar(true);
        // The completion looks the image up again through this reference, in case it is gone by
        // then.
        engine::Ref<engine::Image> filled(fill);
        engine::Tween::Value(image, from, from + step, kBarSeconds)
            .SetEase(engine::Ease::OutCirc)
            .SetOnUpdate([this](float v) { WriteFill(v); })
            .SetOnComplete([this, filled, key, step] {
                auto* f = filled.get();
                // A step that ends on a full bar adds nothing and starts no particles. From 0.5
                // with a step of 0.2, the rises to 0.7 and 0.9 are added to the stat, and the next
                // one, clamped at 1, is not.
                if (!f || f->fillAmount() >= 1.f) return;
                if (auto* particles = IncreaseParticle.get()) {
                    if (!particles->isPlaying()) particles->Play();
                    // Set even when the particles are already playing, because Walking puts the
                    // rate to zero without stopping them.
                    particles->emission.rateOverTime = kRiseParticleRate;
                }
                if (key) AddToStat(key, step);
            });
        return;
    }
    if (barShown) {
        engine::GameObject* barObject = bar->gameObject();
        // The bar stays active until the shrink is over, so the shrink can be seen.
        engine::Tween::Scale(barObject, engine::Vec3::zero, kBarSeconds).SetOnComplete([barObject] {
            barObject->SetActive(false);
        });
    }
    // The fill goes on falling while the bar is hidden; SetIconForBar loads it afresh from the
    // saved stat when Eating or Enjoying begins.
    engine::Tween::Value(image, from, from - step, kBarSeconds)
        .SetEase(engine::Ease::OutCirc)
        .SetOnUpdate([this](float v) { WriteFill(v); })
        .SetOnComplete([key, step] {
            if (key) AddToStat(key, -step);
        });
}

// The limits are uneven: 0.25 is still red, 0.5 is yellow and 0.6 is already green.
engine::Color TavenlyCharacterBehaviour::BarColor(float fill) {
    if (fill <= 0.25f) return engine::Color::Red();
    if (fill < 0.6f) return engine::Color::Yellow();
    return engine::Color::Green();
}

void TavenlyCharacterBehaviour::HandleUIBarColor(float fill) {
    // WriteFill calls this on every tween update, so requests made during a colour change are
    // dropped; a later update picks up the colour that is due by then.
    if (_isColoring) return;
    auto* bar = TavenlyCharacterBarController.get();
    engine::Image* image = bar ? bar->FillingBarImage.get() : nullptr;
    if (!image) return;
    _isColoring = true;
    engine::Tween::Color(image->gameObject(), BarColor(fill), kColorSeconds).SetOnComplete([this] {
        _isColoring = false;
    });
}

void TavenlyCharacterBehaviour::OnTriggerEnter(engine::Collider* other) {
    auto* area = other ? other->GetComponent<TavenlyInteractionArea>() : nullptr;
    if (!area) return;
    // The area hears of the entry before the mode changes, whichever mode follows.
    area->OnCharEnters();
    switch (area->AreaType) {
        case AreaType::FoodArea:
            SetMode(PlayerMode::Eating);
            break;
        case AreaType::HappinessArea:
            SetMode(PlayerMode::Enjoying);
            break;
        case AreaType::SelfieArea: {
            auto* chat = ChatInteraction.get();
            // The sequence needs input on, a chat present and no cooldown; otherwise this area
            // works like a HappinessArea.
            if (!inputDisabled && chat && !chat->IsOnCooldown) {
                inputDisabled = true;
                // With input off the physics step no longer steers it: it must not drift on.
                Stop();
                SetMode(PlayerMode::PuttingMask);
            } else {
                SetMode(PlayerMode::Enjoying);
            }
            break;
        }
    }
}

// Steps through the stream: the camera swings to the selfie view at once, the streaming pose
// follows after kStreamDelay, and the chat opens kChatDelay after the pose.
void TavenlyCharacterBehaviour::ActivateMaskOnFace() {
    if (auto* mask = _maskOnFace.get()) mask->SetActive(true);
    if (auto* follow = _cameraFollow.get()) follow->SwitchToView(ViewType::Selfie);
    engine::Tween::DelayedCall(gameObject(), kStreamDelay, [this] {
        SetMode(PlayerMode::StreamingPhone);
        engine::Tween::DelayedCall(gameObject(), kChatDelay, [this] {
            if (auto* chat = ChatInteraction.get()) chat->gameObject()->SetActive(true);
        });
    });
}

// Closes the stream and ends in Idle, not Walking. Input stays off until the delayed SetMode runs,
// which also clears the Selfie flag.
void TavenlyCharacterBehaviour::ChangeBackToWalking() {
    if (auto* chat = ChatInteraction.get()) chat->gameObject()->SetActive(false);
    if (auto* follow = _cameraFollow.get()) follow->SwitchToView(ViewType::Normal);
    if (auto* animator = _playerAnimator.get()) animator->SetBool("Walk", false);
    engine::Tween::DelayedCall(gameObject(), kBackToIdleDelay,
                               [this] { SetMode(PlayerMode::Idle); });
}

void TavenlyCharacterBehaviour::PlayBustedSequence() {
    Stop();
}

// The flag stops the work in Update and FixedUpdate as well as the input handlers, so the
// character stays unsteered even while the object is alive.
void TavenlyCharacterBehaviour::Dispose() {
    inputDisabled = true;
    Subscribe(false);
}

}  // namespace GameMechBehaviours::MiniGames::Tavenly
