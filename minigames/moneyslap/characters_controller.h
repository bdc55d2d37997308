#pragma once
// The fight of MoneySlap, paced by the animators' events: the camera's intro opens the door
// phase, where each tap swings at the door (three blows, then kicks) until it flies open; the
// camera's move into the room opens the fight, where each tap is a blow at the cheater once the
// last blow's animation allows, while the cheater strikes back on its own rhythm. Both sides
// have 100 points; the player's blows take 20, the cheater's 15. The first death decides: once
// a death blow has landed, blows still in flight change no health.
#include <memory>
#include <string>
#include <vector>

#include "core/util/anim_event_trigger_detector.h"
#include "core/util/tween_wrapper.h"
#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "minigames/moneyslap/health_bar.h"
#include "minigames/moneyslap/money_slap_input_field.h"

namespace GameMechBehaviours::MiniGames {
class MoneySlapMinigame;
}

namespace GameMechBehaviours::MiniGames::MoneySlap {

class CharactersController : public engine::Script {
    ENGINE_COMPONENT(CharactersController)
public:
    static constexpr float kCheatedDamage = 20.f;  // the player's blow
    static constexpr float kCheaterDamage = 15.f;  // the cheater's blow
    static constexpr float kWinFinishDelay = 2.85f;
    static constexpr float kWalkSeconds = 0.8333333f;
    static constexpr int kDoorBlows = 3;
    static constexpr int kHitParticles = 50;

    engine::Event<> Phase1Started;
    engine::Event<> Phase2Started;
    engine::Event<> GameFinished;

    void SetDoor();
    void Initialize(MoneySlapMinigame* moneySlapMinigame, InputField* inputField);
    void Dispose();

    void CloseDummyCheater();
    void MoveCheatedToPoint();
    void CheatedHitDoor();
    void DoorGotHit(bool kick);
    void CheatedHitCheater();
    void CheaterGotHit();
    void CheaterHitCheated();
    void CheatedGotHit();

    int doorHitCount() const { return _doorHitCount; }
    bool cheaterCanAttack() const { return _cheaterCanAttack; }
    bool cheatedCanAttack() const { return _cheatedCanAttack; }
    bool gameFinished() const { return _gameFinished; }
    engine::Animator* cheaterAnimator() const { return _cheaterAnimator.get(); }
    Utilities::AnimEventTriggerDetector* cheaterAnimEventTriggerDetector() const {
        return _cheaterAnimEventTriggerDetector.get();
    }
    HealthBar* cheatedHealthBar() const { return _cheatedHealthBar.get(); }
    HealthBar* cheaterHealthBar() const { return _cheaterHealthBar.get(); }
    engine::Sprite* headPortrait() const { return _headPortrait.get(); }

    void Reflect(engine::Fields& f) override;

private:
    void _doorAnimEventTriggerDetector_AnimEventOccured(const std::string& name);
    void _cameraAnimEventTriggerDetector_AnimEventOccured(const std::string& name);
    void _cheatedAnimEventTriggerDetector_AnimEventOccured(const std::string& name);
    void _cheaterAnimEventTriggerDetector_AnimEventOccured(const std::string& name);
    // The door's look after `hits` door hits, from the authored maps.
    void ShowDoorMaps(int hits);
    void Emit(engine::ParticleSystem* particles);
    void SetActive(engine::GameObject* go, bool value);
    // The object shown for a variant: the animator's own for item 0, its parent's otherwise.
    engine::GameObject* VariantObject(engine::Animator* animator, int item) const;

    engine::Ref<engine::GameObject> _cheated;
    engine::Ref<engine::Transform> _cheatedPoint;
    engine::Ref<engine::GameObject> _dummyCheater;
    engine::Ref<engine::GameObject> _cheater;
    std::vector<engine::Ref<engine::GameObject>> _dummyCheaters;
    engine::Ref<HealthBar> _cheatedHealthBar;
    engine::Ref<HealthBar> _cheaterHealthBar;
    engine::Ref<engine::Animator> _doorAnimator;
    engine::Ref<engine::Animator> _cameraAnimator;
    engine::Ref<engine::Animator> _cheatedAnimator;
    engine::Ref<engine::Animator> _womenAnimator;
    std::vector<engine::Ref<engine::Animator>> _cheaterAnimators;
    engine::Ref<engine::Animator> _cheaterAnimator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _doorAnimEventTriggerDetector;
    engine::Ref<Utilities::AnimEventTriggerDetector> _cameraAnimEventTriggerDetector;
    engine::Ref<Utilities::AnimEventTriggerDetector> _cheatedAnimEventTriggerDetector;
    std::vector<engine::Ref<Utilities::AnimEventTriggerDetector>> _cheaterAnimEventTriggerDetectors;
    engine::Ref<Utilities::AnimEventTriggerDetector> _cheaterAnimEventTriggerDetector;
    engine::Ref<engine::ParticleSystem> _batParticle;
    engine::Ref<engine::ParticleSystem> _kickParticle;
    // Materials are per renderer here: the door's is the first slot of this renderer.
    engine::Ref<engine::MeshRenderer> _doorMaterial;
    // Content texture names, by door hit count: 0 intact, 1 to 3 after each blow.
    std::vector<std::string> _doorMaps;
    std::vector<std::string> _doorNormalMaps;
    engine::Ref<engine::Sprite> _headPortrait;

    std::shared_ptr<Utilities::TweenWrapper> _moveTween;
    std::shared_ptr<Utilities::TweenWrapper> _rotateTween;
    int _doorHitCount = 0;
    engine::Ref<InputField> _inputField;
    engine::Ref<MoneySlapMinigame> _moneySlapMinigame;
    bool _cheaterCanAttack = true;
    bool _cheatedCanAttack = true;
    bool _gameFinished = false;
};

}  // namespace GameMechBehaviours::MiniGames::MoneySlap
