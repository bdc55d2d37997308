#pragma once
// The escaper. He walks the nodes the pen queued, one tween per segment (0.25 s per unit of the
// segment, twice that per unit above 9.3 units; the first segment of a level 0.25 s), picks up
// what he walks into, and is caught by a guard's radar unless he wears the nurse outfit. A walk
// that touched nothing useful ends with him puffing back to where it began.
//
// His delayed steps (unlocking, the door hint, the costume swap) are stand-alone calls on game
// time so they outlive the collectable that started them; they are skipped once he is gone.
#include <deque>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "minigames/hospitalescape/hospital_escape_types.h"

namespace GameMechBehaviours::MiniGames {

class AnimatorEventTriggerController;
class HospitalEscapeCollectableObject;

// A queue shared by the pen that fills it and the walk that empties it.
using HospitalEscapePath = std::shared_ptr<std::deque<engine::Ref<engine::Transform>>>;

class HospitalEscape_EscaperCharacterBehaviour : public engine::Script {
    ENGINE_COMPONENT(HospitalEscape_EscaperCharacterBehaviour)
public:
    static constexpr float kSecondsPerUnit = 0.25f;
    static constexpr float kLongSegment = 9.3f;
    static constexpr float kFaceTime = 0.25f;
    static constexpr float kShrinkTime = 0.15f;
    static constexpr float kGrowTime = 0.05f;
    static constexpr float kRespawnScale = 1.1f;
    static constexpr float kOutfitSwapDelay = 0.7f;
    static constexpr float kCarriedKeyScale = 0.06f;

    engine::Event<> OnUnlock;
    engine::Event<> OnOutfitChange;
    engine::Event<> OnFail;
    engine::Event<> OnConfuse;
    engine::Event<> OnRespawn;
    engine::Event<> OnKeyCollect;
    engine::Event<MiniGames::AnimatorEventTriggerController*> OnSwitchOutfit;

    engine::Ref<MiniGames::AnimatorEventTriggerController> AnimatorEventTriggerController;
    bool Traversing = false;
    bool Unlocking = false;
    bool IsCaught = false;
    bool HasKey = false;
    bool WillRespawn = false;
    bool IsEscaped = false;
    engine::Ref<engine::GameObject> Key;
    engine::Ref<engine::GameObject> DrawerStartPoint;
    engine::Ref<engine::GameObject> PuffParent;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Animator> ThiefAnimator;
    engine::Ref<engine::Animator> PoliceCostumeAnimator;
    MiniGames::Outfit Outfit = MiniGames::Outfit::Prisoner;
    engine::Vector3 StartingPos{0, 0, 0};
    engine::Vector3 nextTargetPos{0, 0, 0};
    engine::Vector3 previousTargetPos{0, 0, 0};
    float _speed = 1.f;

    void FollowPath(const HospitalEscapePath& path, HospitalEscapeCollectableObject* endCollection);
    void FocusAndLookAtObj(const engine::Vector3& targetPosition, float rotateTime);
    void ShowHint() { OnConfuse.Raise(); }
    void OnUnlockDoor();
    void ChangeOutfit(MiniGames::Collectable outfitType);
    // The walk boolean of the outfit he wears.
    const char* WalkParameter() const;
    void SetWalk(bool value);
    void SetTrigger(const char* name);

    void OnTriggerEnter(engine::Collider* other) override;
    void Reflect(engine::Fields& f) override;

private:
    void Respawn();
};

}  // namespace GameMechBehaviours::MiniGames
