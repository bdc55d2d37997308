#pragma once
// Plays a controller on its object: parameters set by game code drive transitions between
// states; the playing state's clip sends its animation events, by name, to the components of
// the object (ComponentRegistry operations), with a string, float, int or no argument, and its
// curves drive properties of the object and of objects below it (animator_controller.h).
//
// Animators advance in the Animation phase, on game time (Normal) or unscaled time, and write
// their curves' values there, after tweens and before LateUpdate: what a clip animates, it
// owns while it plays. When the object activates (or the animator is enabled) the default
// state starts from its beginning; parameters keep their values, so a trigger set in another
// component's Awake is not lost. A disabled animator writes nothing: its properties stay put.
//
// Curves are bound to their targets when a state is entered. A curve whose path or property
// can't be found is logged once per animator and skipped; the content check reports it with
// the file and object (the paths must exist when the object is built).
//
// Controllers are authored inline ("controller": {...}) or as a file under content/
// ("controllerPath": "animators/card.json"); "overrides" replaces clips by name.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animated_property.h"
#include "engine/anim/animator_controller.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/world.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    int shortNameHash = 0;
    int fullPathHash = 0;  // of "Base Layer.<name>"
    float normalizedTime = 0;  // loops count up past 1; non-looping states too
    float length = 0;  // seconds of the clip at speed 1
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;
    bool IsName(std::string_view n) const;
    bool IsTag(std::string_view t) const { return tag == t; }
};

// One call made on an animator's parameters or states, for recorders.
struct AnimatorCall {
    enum class Kind { SetTrigger, ResetTrigger, SetBool, SetFloat, SetInteger, Play };
    Kind kind = Kind::SetTrigger;
    std::string name;  // the parameter or state name ("#<hash>" when set by an unknown hash)
    float value = 0;  // the bool (0/1), float or int set, or Play's normalized time
    bool known = true;  // the controller has that parameter or state
};

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

class Animator : public Behaviour {
    ENGINE_COMPONENT(Animator)
public:
    Animator();
    ~Animator() override;

    static int StringToHash(std::string_view name);

    // Parameters. An unknown name logs a warning and changes nothing.
    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int id);
    void SetBool(const std::string& name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(const std::string& name) const;
    bool GetBool(int id) const;
    void SetFloat(const std::string& name, float value);
    void SetFloat(int id, float value);
    float GetFloat(const std::string& name) const;
    float GetFloat(int id) const;
    void SetInteger(const std::string& name, int value);
    void SetInteger(int id, int value);
    int GetInteger(const std::string& name) const;
    int GetInteger(int id) const;
    bool HasParameter(const std::string& name) const;
    bool HasParameter(int id) const;
    int parameterCount() const;
    std::vector<AnimatorControllerParameter> parameters() const;

    // States (one layer, index 0). Play jumps to the state at `normalizedTime`; left out, a state
    // that is already playing goes on and any other starts from its beginning.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);
    // Play, blending the state left into the new one over `duration` seconds.
    void CrossFade(const std::string& stateName, float duration, int layer = -1,
                   float normalizedTime = kKeepTime);
    // A cross-fade is under way.
    bool IsInTransition(int layer = 0) const { return layer == 0 && prev_ >= 0; }
    bool HasState(int layer, int stateId) const;
    bool HasState(int layer, const std::string& stateName) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    const std::string& currentStateName() const;
    float currentNormalizedTime() const;
    float currentStateLength() const;
    int layerCount() const { return 1; }

    float speed = 1.f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    std::shared_ptr<const RuntimeAnimatorController> runtimeAnimatorController() const;
    // Binds a new controller: parameters take its defaults, its default state starts.
    void set_runtimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> c);
    bool isInitialized() const { return controller_ != nullptr; }
    // Back to the default state and the parameters' defaults.
    void Rebind();

    // Advances by `deltaTime` seconds (before speed); the animation system calls it.
    void Advance(float deltaTime);
    // Sends an animation event to the object's components now, as a clip would.
    // Returns how many components received it.
    int FireEvent(const AnimationEvent& e);
    int FireEvent(const std::string& functionName, const OpArg& arg = {});

    // Every parameter set and Play, as it is made (recorders in tests listen here).
    Event<const AnimatorCall&> callMade;

    void Reflect(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // A stand-in animator (tests) takes any parameter it is given, creating it on first set.
    virtual bool AcceptsUnknownParameters() const { return false; }

private:
    struct Param {
        AnimatorControllerParameter def;
        int hash = 0;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    void EnsureBound() const;
    void Bind(std::shared_ptr<const RuntimeAnimatorController> c, bool keepValues);
    Param* FindParam(int hash);
    const Param* FindParam(int hash) const;
    Param* ParamForSet(int hash, const std::string& name, AnimatorControllerParameterType type,
                       AnimatorCall::Kind kind, float value);
    std::string NameOfHash(int hash) const;
    struct BoundCurve {
        AnimationCurve curve;  // a copy: the controller's clips may be replaced while it plays
        AnimatedProperty property;
        int slot = -1;
    };
    // One animated value and how the pose blends it.
    struct Slot {
        AnimatedProperty property;
        float snapshot = 0;  // when the state was entered
        float from = 0, to = 0;  // the state faded out's sample, the playing state's
        bool hasFrom = false, hasTo = false;
        int euler = -1;  // its transform's entry in eulers_
    };
    // Rotations are animated as Euler angles, which must not be read back from the rotation
    // (that gives other angles for the same rotation).
    struct EulerTrack {
        Ref<GameObject> object;
        Vector3 base{0, 0, 0};  // the angles the clip does not animate
        Vector3 value{0, 0, 0};
        Quaternion written{1, 0, 0, 0};
        bool wrote = false;
    };
    void EnterState(int index, float normalizedTime, float fadeSeconds = 0.f);
    void BindCurves();
    int SlotFor(const AnimatedProperty& p);
    int EulerTrackFor(GameObject* go);
    void AdvanceFade(float seconds);
    float SampleTime(int stateIndex, float time) const;
    // Writes the curves' values for the current time; "active" curves only `withActive`, since
    // switching objects runs their callbacks. False when such a write disabled or destroyed the
    // animator.
    bool ApplyPose(bool withActive);
    void ClearCurves();
    // Content checks: every curve's path and property must be found below the object.
    void ValidateCurvePaths(Fields& f, const char* field, const std::vector<const AnimationClip*>& clips);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    const AnimationClip* ClipOf(int stateIndex) const;
    float StateLength(int stateIndex) const;
    float StateSpeed(int stateIndex) const;
    int StateIndex(const std::string& name) const;
    int StateIndexByHash(int hash) const;
    // Takes a transition that waits for no exit time and whose conditions hold; true if it did.
    bool TryTransition();
    // Fires the clip events in (from, to] of unwrapped clip time ([from, to] when `inclusive`).
    // False when a callback changed the animator's state or destroyed it.
    bool FireWindow(float from, float to, bool inclusive);

    // Authored
    std::string controllerPath_;
    AnimatorController inlineController_;
    std::vector<AnimationClipOverride> overrides_;

    mutable std::shared_ptr<const RuntimeAnimatorController> controller_;
    mutable std::vector<Param> params_;
    mutable bool bindTried_ = false;
    int state_ = -1;
    float time_ = 0;  // seconds into the state, unwrapped
    bool freshEntry_ = false;  // events at the entry time have not fired yet
    uint64_t stateSerial_ = 0;  // bumped by every state change, to notice changes from callbacks
    bool advancing_ = false;

    // Curves of the playing state and, during a cross-fade, of the state faded out.
    std::vector<BoundCurve> curves_;
    std::vector<BoundCurve> fromCurves_;
    std::vector<Slot> slots_;
    std::vector<EulerTrack> eulers_;
    int prev_ = -1;  // the state faded out
    float prevTime_ = 0;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    std::vector<std::string> reported_;  // curve problems already logged
};

template <>
struct EnumNames<AnimatorUpdateMode> {
    static const EnumTable& Get();
};

// Steps every live animator in the Animation phase.
class AnimatorSystem : public WorldSystem {
public:
    void OnPhase(Phase phase) override;
    void Add(Animator* a);
    void Remove(Animator* a);

private:
    std::vector<Ref<Animator>> animators_;
    bool dirty_ = false;
};

}  // namespace engine
