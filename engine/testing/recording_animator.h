#pragma once
// Test doubles for animators. AnimatorRecorder listens to any Animator and keeps every
// parameter set and Play made on it; RecordingAnimator is an Animator that records itself, for
// fixtures that hand one to the code under test. Either can fire an animation event by name as
// an authored clip would, to drive the code that waits for it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"

namespace engine::testing {

class AnimatorRecorder {
public:
    explicit AnimatorRecorder(Animator* animator);
    ~AnimatorRecorder();
    AnimatorRecorder(const AnimatorRecorder&) = delete;
    AnimatorRecorder& operator=(const AnimatorRecorder&) = delete;

    const std::vector<AnimatorCall>& calls() const { return calls_; }
    void Clear() { calls_.clear(); }

    // Names of the triggers set, in order (unknown ones included).
    std::vector<std::string> Triggers() const;
    bool WasTriggered(const std::string& name) const;
    int Count(AnimatorCall::Kind kind, const std::string& name) const;
    std::optional<bool> LastBool(const std::string& name) const;
    std::optional<float> LastFloat(const std::string& name) const;
    std::optional<int> LastInteger(const std::string& name) const;
    std::vector<std::string> StatesPlayed() const;

    // Sends the event to the animator's object; returns how many components took it.
    int Fire(const std::string& functionName, const OpArg& arg = {});

private:
    std::optional<float> Last(AnimatorCall::Kind kind, const std::string& name) const;
    Ref<Animator> animator_;
    EventToken token_;
    std::vector<AnimatorCall> calls_;
};

// The triggers set on any number of animators, in one list in the order they came. Each must be
// a parameter its controller knows, so a misspelt trigger fails the test that sets it. An animator
// watched with a tag adds "tag:Name"; with resets, a reset adds "-Name" (after the tag).
class TriggerLog {
public:
    TriggerLog() = default;
    ~TriggerLog();
    TriggerLog(const TriggerLog&) = delete;
    TriggerLog& operator=(const TriggerLog&) = delete;

    void Watch(Animator* animator, const std::string& tag = "", bool withResets = false);
    bool Has(const std::string& name) const;
    int Count(const std::string& name) const;
    void Clear() { names.clear(); }

    std::vector<std::string> names;

private:
    std::vector<std::pair<Ref<Animator>, EventToken>> watched_;
};

class RecordingAnimator : public Animator {
    ENGINE_COMPONENT(RecordingAnimator)
public:
    RecordingAnimator();
    AnimatorRecorder& recorder() { return *recorder_; }
    const std::vector<AnimatorCall>& calls() const { return recorder_->calls(); }
    std::vector<std::string> Triggers() const { return recorder_->Triggers(); }
    bool WasTriggered(const std::string& name) const { return recorder_->WasTriggered(name); }
    int Fire(const std::string& functionName, const OpArg& arg = {}) {
        return recorder_->Fire(functionName, arg);
    }

protected:
    bool AcceptsUnknownParameters() const override { return true; }

private:
    std::unique_ptr<AnimatorRecorder> recorder_;
};

}  // namespace engine::testing
