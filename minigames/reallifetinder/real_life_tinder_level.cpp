/*
 * Runs the queue from swipe to swipe. InitLevel prepares the people and hooks Drag and Release to
 * the input; Drag sets one of three side values, which the setters pass on to the front person and
 * the matching indicator. A choosing Release holds its side at 1, starts the person's exit and
 * locks the input until a delayed callback either finishes the game or advances the queue.
 * Meanwhile Update reads the same three values each frame to tilt the camera.
 */
#include "minigames/reallifetinder/real_life_tinder_level.h"

#include <cmath>

#include "core/feedback/vibration_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "minigames/reallifetinder/real_life_tinder_char.h"
#include "minigames/reallifetinder/real_life_tinder_gameplay.h"
#include "minigames/reallifetinder/real_life_tinder_indicators.h"
#include "minigames/reallifetinder/real_life_tinder_input_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(RealLifeTinder_Level);

void RealLifeTinder_Level::Reflect(engine::Fields& f) {
    f.Field("_charTransforms", _charTransforms);
    f.Field("_input", _input);
    f.Field("_chars", _chars);
    f.Field("_camera", _camera);
    f.Field("LeftBorderCamX", LeftBorderCamX);
    f.Field("RightBorderCamX", RightBorderCamX);
    f.Field("LeftBorderCamY", LeftBorderCamY);
    f.Field("RightBorderCamY", RightBorderCamY);
}

RealLifeTinder_Char* RealLifeTinder_Level::CurrentChar() const {
    return _currentChar.get();
}

RealLifeTinder_InputManager* RealLifeTinder_Level::Input() const {
    return _input.get();
}

void RealLifeTinder_Level::set_inputDisabled(bool value) {
    if (auto* input = _input.get()) input->inputDisabled = value;
}

void RealLifeTinder_Level::InitLevel(RealLifeTinder_Gameplay* gameplay) {
    _gameplay = engine::Ref<RealLifeTinder_Gameplay>(gameplay);
    // Empty references go first, so that the loop below can dereference each entry and the front
    // is a real person.
    std::erase_if(_chars, [](const engine::Ref<RealLifeTinder_Char>& c) { return !c.get(); });
    if (_chars.empty()) {
        // Nobody to swipe: the level can't be played, so the input stays off.
        engine::Log::Error("RealLifeTinder_Level: {} has no people in its queue",
                           gameObject()->name());
        set_inputDisabled(true);
        return;
    }
    set_inputDisabled(false);
    for (auto& c : _chars) c->InitChar();
    _currentChar = _chars.front();
    _targetVector = {0.f, 0.f, 0.f};
    _finalVector = engine::Quat::identity;
    // Positions are copied once, here. An empty anchor is skipped, which moves the later ones down
    // an index: with the second of three missing, the third becomes position 1.
    _positions.clear();
    for (auto& anchor : _charTransforms)
        if (auto* t = anchor.get()) _positions.push_back(t->position());
    if (_positions.size() < _chars.size())
        engine::Log::Error(
            "RealLifeTinder_Level: {} has {} queue anchors for {} people; the rest stay put",
            gameObject()->name(), _positions.size(), _chars.size());
    if (!_camera.get())
        engine::Log::Error("RealLifeTinder_Level: {} has no camera pivot", gameObject()->name());
    // The flag keeps a repeated InitLevel from adding the handlers twice, which would run each
    // release twice.
    if (auto* input = _input.get(); input && !_subscribed) {
        input->OnDrag.Add(this, &RealLifeTinder_Level::Drag);
        input->OnRelease.Add(this, &RealLifeTinder_Level::Release);
        _subscribed = true;
    }
}

void RealLifeTinder_Level::set_RightValue(float value) {
    _rightValue = value;
    if (auto* c = _currentChar.get()) c->rightValue = value;
    if (auto* g = _gameplay.get(); g && g->rightObject.get()) g->rightObject->UpdateObject(value);
}

void RealLifeTinder_Level::set_LeftValue(float value) {
    _leftValue = value;
    if (auto* c = _currentChar.get()) c->leftValue = value;
    if (auto* g = _gameplay.get(); g && g->leftObject.get()) g->leftObject->UpdateObject(value);
}

void RealLifeTinder_Level::set_UpValue(float value) {
    _upValue = value;
    if (auto* c = _currentChar.get()) c->upValue = value;
    if (auto* g = _gameplay.get(); g && g->upObject.get()) g->upObject->UpdateObject(value);
}

void RealLifeTinder_Level::ResetValues() {
    set_LeftValue(0.f);
    set_RightValue(0.f);
    set_UpValue(0.f);
}

void RealLifeTinder_Level::EnableInput(float delay) {
    engine::Tween::DelayedCall(gameObject(), delay, [this] { set_inputDisabled(false); });
}

void RealLifeTinder_Level::Drag(engine::Vector2 vector) {
    // Clearing first matters when the finger changes sides within one drag; otherwise the old side
    // would keep its last value.
    ResetValues();
    if (vector.y < std::fabs(vector.x)) {
        if (vector.x > 0)
            set_RightValue(vector.x);
        else
            set_LeftValue(std::fabs(vector.x));
    } else {
        set_UpValue(vector.y);
    }
}

void RealLifeTinder_Level::Release(TinderChoices choice) {
    // A swipe too short to choose ends here with all sides at rest; a chosen one gets its side set
    // to full below.
    ResetValues();
    if (choice == TinderChoices::None) return;
    auto* person = _currentChar.get();
    if (!person) return;
    if (auto* g = _gameplay.get()) g->TutorialHandStatus(false);
    Managers::VibrationManager::Vibrate(HapticKind::Success);
    switch (choice) {
        case TinderChoices::Up:
            set_UpValue(1.f);
            person->GoUp();
            break;
        case TinderChoices::Left:
            set_LeftValue(1.f);
            person->GoLeft();
            break;
        case TinderChoices::Right:
            set_RightValue(1.f);
            person->GoRight();
            break;
        case TinderChoices::None:
            break;
    }
    OnAfterCurrentCharLeftScene();
}

void RealLifeTinder_Level::OnAfterCurrentCharLeftScene() {
    // The input manager drops releases while disabled, so no second callback can start during the
    // wait.
    set_inputDisabled(true);
    engine::Tween::DelayedCall(gameObject(), kLeaveSeconds, [this] {
        // Runs while _currentChar is still the one leaving, so that person's values are cleared
        // too.
        ResetValues();
        // The last person stays in _chars, and the input stays off because EnableInput is never
        // reached.
        if (_chars.size() <= 1) {
            if (auto* g = _gameplay.get()) g->FinishGame();
            return;
        }
        EnableInput(kEnableDelay);
        _chars.erase(_chars.begin());
        _currentChar = _chars.front();
        // After the erase, index i holds the person who stood at i + 1, so each moves up one
        // anchor. With 3 people and 1 anchor, only the new front person moves.
        for (size_t i = 0; i < _chars.size() && i < _positions.size(); ++i)
            if (auto* c = _chars[i].get()) c->OneStepForward(_positions[i]);
    });
}

void RealLifeTinder_Level::Update() {
    const float midX = (LeftBorderCamX + RightBorderCamX) / 2.f;
    const float midY = (LeftBorderCamY + RightBorderCamY) / 2.f;
    // With X borders -10 and 10, a full up swipe gives 0 - 1 * 10 = -10. For Y, right adds half
    // the range and left subtracts it; with all values at 0 the target is the middle.
    _targetVector = {midX - _upValue * std::fabs(LeftBorderCamX - midX),
                     midY + std::fabs(LeftBorderCamY - midY) * (_rightValue - _leftValue), 0.f};
    auto* pivot = _camera.get();
    if (!pivot) return;
    // Covers a share of the remaining gap each frame, about 0.067 at 60 frames a second, so the
    // tilt eases in and also eases back after a reset.
    _finalVector = engine::Quat::Lerp(pivot->localRotation(), engine::Quat::Euler(_targetVector),
                                      engine::Time::deltaTime() * kCameraFollowRate);
    pivot->set_localRotation(_finalVector);
}

}  // namespace GameMechBehaviours::MiniGames
