#include "minigames/bathroomselfie/selfie_gameplay_manager.h"

#include <cmath>

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/world.h"
#include "minigames/bathroomselfie/bathroom_selfie_minigame_manager.h"
#include "minigames/bathroomselfie/direction_arrow.h"
#include "minigames/bathroomselfie/swipe_generation_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(SelfieGameplayManager);

void BathroomSelfieTutorial::Reflect(engine::Fields& f) {
    f.Field("IsTutoring", IsTutoring);
    f.Field("Total", Total);
    f.Field("Passed", Passed);
}

void SelfieGameplayManager::Reflect(engine::Fields& f) {
    f.Field("SwipeGenerationBehaviour", _swipeGenerationBehaviour);
    f.Field("Arrows", _arrows);
    f.Field("Tutorial", Tutorial);
    f.Field("_arrowGroup", _arrowGroup);
    f.Field("_inputManagerImage", _inputManagerImage);
    f.Field("_flowSpeed", _flowSpeed);
}

void SelfieGameplayManager::RegisterOperations(engine::Operations<SelfieGameplayManager>& ops) {
    ops.Add("ActiveGameplay", &SelfieGameplayManager::ActiveGameplay);
}

void SelfieGameplayManager::ActiveGameplay(bool value) {
    if (auto* image = _inputManagerImage.get()) image->raycastTarget = value;
}

bool SelfieGameplayManager::InputActive() const {
    const auto* image = _inputManagerImage.get();
    return image && image->raycastTarget;
}

float SelfieGameplayManager::StripX() const {
    const auto* strip = _arrowGroup.get();
    return strip ? strip->anchoredPosition().x : 0.f;
}

// On waking rather than on the first frame: the scene may switch the input on in the same call
// that activates the strip.
void SelfieGameplayManager::Awake() {
    if (!_arrows.empty()) _currentArrow = _arrows.front();
    ActiveGameplay(false);
}

void SelfieGameplayManager::IterateArrow() {
    if (_index < static_cast<int>(_arrows.size())) {
        _currentArrow = _arrows[static_cast<size_t>(_index)];
        ++_index;
    }
}

void SelfieGameplayManager::Update() {
    engine::RectTransform* strip = _arrowGroup.get();
    if (_gameplayFinished || !strip) return;
    auto* manager = BathroomSelfieMinigameManager::Instance();
    engine::Vector2 at = strip->anchoredPosition();
    if (at.x <= kFinishX) {
        _gameplayFinished = true;
        if (manager) manager->Finish(true);
    }
    if (Tutorial.IsTutoring) {
        ActiveGameplay(true);
        return;
    }
    at.x += -_flowSpeed * engine::Time::deltaTime();
    strip->set_anchoredPosition(at);
    if (at.x >= 0.f) return;
    const float g = std::fmod(std::fabs(at.x), kArrowPeriod);

    // The arrow this zone belongs to: the one already handed to it, or the next to come. A
    // stop is only made for an arrow not yet hit; at a slow scroll the 0.8 s after a right
    // swipe can end inside the same zone, and a stop there could never be swiped away.
    const DirectionArrow* zoneArrow = _arrowAssigned
                                          ? _currentArrow.get()
                                          : (_index < static_cast<int>(_arrows.size())
                                                 ? _arrows[static_cast<size_t>(_index)].get()
                                                 : nullptr);
    if (g >= kTutorialStop && !Tutorial.Passed && Tutorial.Total <= kTutorialStops - 1 &&
        zoneArrow && !zoneArrow->IsHit()) {
        // A long frame can jump straight past the zone's start: the stop's arrow must still be
        // the one the swipe is judged against.
        if (!_arrowAssigned) {
            IterateArrow();
            _arrowAssigned = true;
            _arrowOutOfRange = false;
        }
        if (manager) manager->HandleTutorial(Tutorial.Total);
        Tutorial.IsTutoring = true;
        _inZone = true;
        ++Tutorial.Total;
        return;
    }
    if (g >= kZoneStart && g <= kArrowPeriod) {
        if (!_arrowAssigned) {
            Managers::VibrationManager::TransientVibration(1.f, 0.2f);
            IterateArrow();
            _arrowAssigned = true;
        }
        _arrowOutOfRange = false;
        _inZone = true;
    } else {
        if (!_arrowOutOfRange) {
            const DirectionArrow* current = _currentArrow.get();
            if (current && !current->IsHit() && _swipeGenerationBehaviour)
                _swipeGenerationBehaviour->Iterate(false);
            _arrowOutOfRange = true;
        }
        _arrowAssigned = false;
        _inZone = false;
    }
}

}  // namespace GameMechBehaviours::MiniGames
