/*
 * Declares the object's settings, its events and the flags that gate a theft. The owner calls
 * Initialize first and GameStarted later, and listens to the events; Shake may be called at any
 * time and does not depend on GameStarted.
 */
#pragma once
// An object in a HouseRobbery room: a true one is stolen by a tap (its "Stole" animation, its
// HUD picture lit), a decoy answers a tap with a shake. "Enter" is the hint shake.
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {

class HouseRobberyCollectibleCollider;
class HouseRobberyMinigameManager;

class HouseRobberyCollectible : public engine::Script {
    ENGINE_COMPONENT(HouseRobberyCollectible)
public:
    // Distance added to z for the decoy shake; the times below are in seconds.
    static constexpr float kShakeDepth = 0.2f;
    static constexpr float kShakeTime = 0.1f;
    static constexpr float kLightUpTime = 0.5f;

    // Carries the object, its _reward and its _weight, in that order.
    engine::Event<HouseRobberyCollectible*, int, int> Collected;
    engine::Event<HouseRobberyCollectible*> FalseCollected;
    engine::Event<HouseRobberyCollectible*> AnimFinished;

    // Chosen per object in the content; it must be set before Initialize, which binds the animator
    // and detector only when it is true.
    bool _trueCollectible = true;
    int _reward = 0;
    int _weight = 0;

    void Initialize(engine::Transform* cameraTransform, HouseRobberyMinigameManager* manager,
                    engine::Image* image);
    // Makes the object tappable; calling it twice still leaves one subscription.
    void GameStarted();
    void Shake();
    void OnObjectSelected();

    bool collected() const { return _collected; }
    // True once the whole game has ended, not when this object has been stolen; that is
    // collected().
    bool finished() const { return _finished; }
    bool started() const { return _started; }
    engine::Image* image() const { return _image.get(); }
    HouseRobberyCollectibleCollider* collider() const;

    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    void OnGameFinished();
    void OnAnimEvent();
    void Unsubscribe();

    engine::Ref<engine::Image> _image;
    // Goes from false to true once and is never reset, so a stolen object stays stolen.
    bool _collected = false;
    bool _initialized = false;
    bool _finished = false;
    bool _started = false;
    // Left empty on decoys, like _detector.
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _detector;
    engine::Ref<HouseRobberyCollectibleCollider> _collider;
    engine::Ref<HouseRobberyMinigameManager> _manager;
};

}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
