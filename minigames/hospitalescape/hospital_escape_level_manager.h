/*
 * Holds the authored data of a level and the interface through which the minigame manager runs it.
 * The manager subscribes to the two events on a new instance, then calls Initialize and, straight
 * after it, LateInitialize. From then on the level reports back through OnMinigameFinish and
 * OnCaught, and outside readers follow progress through the const accessors.
 */
#pragma once
// The root of one HospitalEscape level: its stages in play order and its guards. It runs the
// level's flow: the door markers, the hints after a failed attempt, the door and the exit walk,
// the camera's move to the next stage, the reactions to an outfit change, and the two endings.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "engine/paint/paintable.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"

namespace GameMechBehaviours::MiniGames {

class HospitalEscapeCollectableObject;
class HospitalEscapeInputManager;
class HospitalEscapeNurseBehaviour;
class HospitalEscapePathDrawer;
class HospitalEscape_EscaperCharacterBehaviour;

// Each flag stands beside the refs it speaks for, such as HasKeyOnStage with Key and KeyParticle.
// All flags start false, so a stage with nothing authored has no key, no outfits, no stealables
// and no held door.
struct Stage {
    engine::Ref<engine::Paintable> DrawableArea;
    engine::Ref<engine::Transform> CameraViewTransform;
    engine::Ref<HospitalEscapePathDrawer> PathDrawer;
    engine::Ref<engine::GameObject> DoorHintCircle;
    bool DoorHaveAnimator = false;
    engine::Ref<engine::Animator> DoorAnimator;
    engine::Ref<engine::GameObject> DoorObject;
    engine::Ref<engine::GameObject> ExitWayStart;
    engine::Ref<engine::GameObject> ExitWayEnd;
    bool IsPoliceHoldingDoor = false;
    std::vector<engine::Ref<HospitalEscapeNurseBehaviour>> HolderPolices;
    bool IsContainingStealableObjects = false;
    std::vector<engine::Ref<HospitalEscapeCollectableObject>> Stealables;
    bool HasKeyOnStage = false;
    engine::Ref<HospitalEscapeCollectableObject> Key;
    engine::Ref<engine::GameObject> KeyParticle;
    bool HasOutfitsOnStage = false;
    std::vector<engine::Ref<HospitalEscapeCollectableObject>> Outfits;
    std::vector<engine::Ref<engine::ParticleSystem>> _doorCheckpointParticles;

    void Reflect(engine::Fields& f);
};

class HospitalEscapeLevelManager : public engine::Script {
    ENGINE_COMPONENT(HospitalEscapeLevelManager)
public:
    // The two locked colours are the same red and differ only in alpha, 0.35 against 0.2.
    static constexpr engine::Color kFirstLockedColor{1.f, 0.f, 0.f, 0.35f};
    static constexpr engine::Color kLockedColor{1.f, 0.f, 0.f, 0.2f};
    static constexpr engine::Color kOpenColor{0.f, 1.f, 0.f, 0.2f};
    static constexpr float kShakeOffset = 0.7f;
    static constexpr float kShakeTime = 0.05f;
    static constexpr float kHintDelay = 0.2f;
    static constexpr float kStageChangeTime = 0.4f;
    static constexpr float kCaughtDelay = 0.3f;

    // The minigame manager takes its handler off each event the first time it fires. Its finish
    // handler also reads IsCaught from EscaperBehaviour, so that ref has to be valid when
    // OnMinigameFinish is raised for a catch to be noticed.
    engine::Event<> OnMinigameFinish;
    engine::Event<> OnCaught;
    engine::Ref<HospitalEscape_EscaperCharacterBehaviour> EscaperBehaviour;

    void Initialize(HospitalEscapeInputManager* inputManager, engine::Camera* camera);
    void LateInitialize();
    void OnKeyCollect();
    void OnThiefCaught();
    void ResetDrawableArea();
    void KeyFeedback();
    void OutfitFeedback();
    void UnlockDoor();
    void ExitFromTheCurrentDoor(float time);
    void OnStageFinish();
    void OnOutfitSwitch();
    // Puts the time scale back when a stroke of any stage's pen slowed the game.
    void RestoreTimeScale();

    const std::vector<Stage>& Stages() const { return _stages; }
    const std::vector<engine::Ref<HospitalEscapeNurseBehaviour>>& Polices() const {
        return _polices;
    }
    // The result is a pointer so that it can be null; test it before reaching for the stage's pen
    // or door.
    const Stage* CurrentStage() const;
    // Runs one ahead of the stage in play: while the first stage (index 0) takes strokes this
    // reads 1, and on the second it reads 2. Subtract one before using it as an index into
    // Stages().
    int CurrentIndexOfStage() const { return _currentIndexOfStage; }

    void Reflect(engine::Fields& f) override;

private:
    void MakeStageCurrent();
    void SetDoorColor(const engine::Color& color);
    void PulseKey();
    void Subscribe(HospitalEscapePathDrawer* pen);
    void Unsubscribe(HospitalEscapePathDrawer* pen);
    engine::Animator* EscaperAnimator() const;
    engine::GameObject* CameraObject() const;

    std::vector<Stage> _stages;
    std::vector<engine::Ref<HospitalEscapeNurseBehaviour>> _polices;
    // Starts at -1, which is no valid index into _stages, whereas _currentIndexOfStage starts at
    // 0. The two are separate counters and must not be swapped for each other.
    int _currentStage = -1;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<HospitalEscapeInputManager> _inputManager;
    int _currentIndexOfStage = 0;
};

}  // namespace GameMechBehaviours::MiniGames
