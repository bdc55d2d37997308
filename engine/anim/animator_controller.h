#pragma once
// The data an animator plays: clips, parameters, and one layer of states joined by transitions
// on conditions and exit times. A clip has a length, may loop, sends events at authored times
// to named entry points on the animated object, and holds curves that drive properties of the
// object or of objects below it. Authored as JSON:
//
//   { "name": "card",
//     "parameters": [ { "name": "Close", "type": "Trigger" } ],
//     "clips": [ { "name": "card_open", "length": 0.5,
//                  "events": [ { "time": 0.5, "functionName": "OnAnimEvent",
//                                "stringParameter": "OnEnableFinished" } ],
//                  "curves": [
//                    { "path": "Card", "property": "localScale.x", "interpolation": "Linear",
//                      "keys": [ { "time": 0, "value": 0.6 }, { "time": 0.5, "value": 1 } ] },
//                    { "path": "Card/Badge", "property": "active", "keys": [
//                        { "time": 0, "value": 0 }, { "time": 0.4, "value": 1 } ] } ] } ],
//     "states": [ { "name": "Open", "clip": "card_open",
//                   "transitions": [ { "to": "Closing", "duration": 0.25,
//                                      "conditions": [ { "mode": "If", "parameter": "Close" } ] } ] } ],
//     "defaultState": "Open",
//     "anyStateTransitions": [] }
//
// A curve: "path" names the object below the animator's ("" for the animator's own object,
// "Child/Grandchild" deeper); "property" is one of
//   localPosition.x|y|z, localEulerAngles.x|y|z (degrees), localScale.x|y|z,
//   active (on at 0.5 and above),
//   material.color.r|g|b|a (the renderer's material in slot "materialIndex", default 0),
//   color.r|g|b|a (a graphic's or sprite's colour; .a is its alpha),
//   alpha (a canvas group's alpha),
//   anchoredPosition.x|y, sizeDelta.x|y (a RectTransform),
// or, with "component" naming a registered component type, the name of a float field in that
// component's Reflect list. "component" also picks which graphic, renderer or group is meant
// when the object has several. "interpolation": "Smooth" (the keys' tangents, default),
// "Linear" (straight between keys, tangents ignored) or "Constant" (each key holds until the
// next). Before the first key a curve holds the first value and after the last key the last.
//
// A transition's "duration" (seconds, default 0) cross-fades: for that long the state left
// keeps playing (without sending events) and every animated value is blended from it to the
// new state's. A value only one side animates is blended with what it was when the fade began.
// Properties the playing state does not animate keep whatever value they have.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/reflect.h"
#include "engine/math/animation_curve.h"

namespace engine {

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string functionName;
    // The receiver's entry point decides which one it gets (none, a string, a float or an int).
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    void Reflect(Fields& f);
};

enum class CurveInterpolation { Smooth = 0, Linear = 1, Constant = 2 };

// The kind of property a curve drives, and which channel of it (x/y/z or r/g/b/a: 0 to 3).
enum class AnimatedPropertyKind {
    LocalPosition,
    LocalEulerAngles,
    LocalScale,
    Active,
    MaterialColor,
    Color,
    GroupAlpha,
    AnchoredPosition,
    SizeDelta,
    Field,
};

struct AnimatedPropertyName {
    AnimatedPropertyKind kind = AnimatedPropertyKind::LocalPosition;
    int channel = 0;
};

// A property name as curves author it; with a component given, anything that is not a built-in
// property names a reflected float field. False when the name means nothing.
bool ParseAnimatedProperty(const std::string& property, bool hasComponent, AnimatedPropertyName* out);

struct ClipCurve {
    std::string path;
    std::string property;
    std::string component;
    int materialIndex = 0;
    CurveInterpolation interpolation = CurveInterpolation::Smooth;
    AnimationCurve keys;  // as authored

    // What is sampled: the keys with the interpolation applied to their tangents.
    const AnimationCurve& curve() const { return sampled_; }
    const AnimatedPropertyName& target() const { return target_; }
    bool valid() const { return valid_; }
    // Rebuilds the sampled curve and the parsed property after the fields changed in code.
    void Prepare();
    void Reflect(Fields& f);

private:
    AnimationCurve sampled_;
    AnimatedPropertyName target_;
    bool valid_ = false;
};

struct AnimationClip {
    std::string name;
    float length = 1.f;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<ClipCurve> curves;
    void Reflect(Fields& f);
};

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    int nameHash() const;
    void Reflect(Fields& f);
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    // If: trigger set or bool true; IfNot: bool false; the others compare a float or int.
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
    void Reflect(Fields& f);
};

struct AnimatorStateTransition {
    std::string to;  // destination state
    std::vector<AnimatorCondition> conditions;  // all must hold
    // With an exit time the transition waits until the state's normalized time reaches it.
    bool hasExitTime = false;
    float exitTime = 1.f;
    // Normalized time the destination starts at.
    float offset = 0.f;
    // Seconds of cross-fade into the destination (0: a cut).
    float duration = 0.f;
    // Any-state transitions only: may it re-enter the state that is playing?
    bool canTransitionToSelf = true;
    void Reflect(Fields& f);
};

struct AnimatorState {
    std::string name;
    std::string tag;
    std::string clip;  // a clip of the controller; none: a one-second state with no events
    float speed = 1.f;
    // A float parameter multiplying the speed (empty: none).
    std::string speedParameter;
    float cycleOffset = 0.f;
    std::string cycleOffsetParameter;
    std::vector<AnimatorStateTransition> transitions;
    void Reflect(Fields& f);
};

// What an Animator plays: a controller, or a controller with some of its clips replaced.
class RuntimeAnimatorController {
public:
    virtual ~RuntimeAnimatorController() = default;
    virtual const std::string& controllerName() const = 0;
    virtual const std::vector<AnimatorControllerParameter>& parameterList() const = 0;
    virtual const std::vector<AnimatorState>& stateList() const = 0;
    virtual const std::vector<AnimatorStateTransition>& anyStateTransitionList() const = 0;
    virtual const std::string& defaultStateName() const = 0;
    // The clip played for a clip name, overrides applied; null when there is none.
    virtual const AnimationClip* ResolveClip(const std::string& clipName) const = 0;
    // The clips the states play, once each, in authoring order (overrides applied).
    std::vector<AnimationClip> animationClips() const;
    const AnimatorState* FindState(const std::string& name) const;
};

struct AnimatorController : public RuntimeAnimatorController {
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorStateTransition> anyStateTransitions;

    void Reflect(Fields& f);
    // Problems a content check reports (unknown states, clips or parameters, ...).
    std::vector<std::string> Validate() const;

    // Reads content/<path> (cached by path); null when it can't, with the reason in `error`
    // when given, else logged.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path,
                                                          std::string* error = nullptr);
    static std::shared_ptr<AnimatorController> FromJson(const Json& json, std::string* error);

    const std::string& controllerName() const override { return name; }
    const std::vector<AnimatorControllerParameter>& parameterList() const override { return parameters; }
    const std::vector<AnimatorState>& stateList() const override { return states; }
    const std::vector<AnimatorStateTransition>& anyStateTransitionList() const override {
        return anyStateTransitions;
    }
    const std::string& defaultStateName() const override;
    const AnimationClip* ResolveClip(const std::string& clipName) const override;
};

// An authored replacement: the clip named `original` plays as `clip`.
struct AnimationClipOverride {
    std::string original;
    AnimationClip clip;
    void Reflect(Fields& f);
};

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> base)
        : base_(std::move(base)) {}

    const std::shared_ptr<const RuntimeAnimatorController>& runtimeAnimatorController() const {
        return base_;
    }
    void set_runtimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> base) {
        base_ = std::move(base);
    }

    // Every clip of the base with its replacement, if any.
    using Overrides = std::vector<std::pair<AnimationClip, std::optional<AnimationClip>>>;
    Overrides GetOverrides() const;
    void ApplyOverrides(const Overrides& overrides);
    void SetOverride(const std::string& originalClipName, const AnimationClip& clip);
    void ClearOverride(const std::string& originalClipName);
    int overridesCount() const { return static_cast<int>(overrides_.size()); }

    const std::string& controllerName() const override;
    const std::vector<AnimatorControllerParameter>& parameterList() const override;
    const std::vector<AnimatorState>& stateList() const override;
    const std::vector<AnimatorStateTransition>& anyStateTransitionList() const override;
    const std::string& defaultStateName() const override;
    const AnimationClip* ResolveClip(const std::string& clipName) const override;

private:
    std::shared_ptr<const RuntimeAnimatorController> base_;
    std::map<std::string, AnimationClip> overrides_;
};

template <>
struct EnumNames<AnimatorControllerParameterType> {
    static const EnumTable& Get();
};
template <>
struct EnumNames<AnimatorConditionMode> {
    static const EnumTable& Get();
};
template <>
struct EnumNames<CurveInterpolation> {
    static const EnumTable& Get();
};

}  // namespace engine
