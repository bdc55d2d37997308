/*
 * Records what is asked of an Animator by subscribing to its callMade event. AnimatorRecorder
 * keeps every call of one animator and answers queries by scanning that list; RecordingAnimator
 * owns a recorder aimed at itself, and TriggerLog merges the triggers of several animators. The
 * callbacks capture their owner's `this`, so both destructors unsubscribe, going through handles
 * that read as null once the animator is gone.
 */
#include "engine/testing/recording_animator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine::testing {

ENGINE_REGISTER_COMPONENT(RecordingAnimator);

AnimatorRecorder::AnimatorRecorder(Animator* animator) : animator_(animator) {
    // With a null animator nothing is subscribed: the list stays empty and Fire returns 0.
    if (animator)
        token_ = animator->callMade.Add([this](const AnimatorCall& c) { calls_.push_back(c); });
}

AnimatorRecorder::~AnimatorRecorder() {
    if (Animator* a = animator_.get()) a->callMade.Remove(token_);
}

std::vector<std::string> AnimatorRecorder::Triggers() const {
    std::vector<std::string> out;
    for (auto& c : calls_)
        if (c.kind == AnimatorCall::Kind::SetTrigger) out.push_back(c.name);
    return out;
}

bool AnimatorRecorder::WasTriggered(const std::string& name) const {
    return Count(AnimatorCall::Kind::SetTrigger, name) > 0;
}

int AnimatorRecorder::Count(AnimatorCall::Kind kind, const std::string& name) const {
    int n = 0;
    for (auto& c : calls_)
        if (c.kind == kind && c.name == name) ++n;
    return n;
}

std::optional<float> AnimatorRecorder::Last(AnimatorCall::Kind kind,
                                            const std::string& name) const {
    // Scans from the newest call back, so the first match is the latest value. An empty result
    // means never set, which differs from set to 0.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->kind == kind && it->name == name) return it->value;
    return std::nullopt;
}

std::optional<bool> AnimatorRecorder::LastBool(const std::string& name) const {
    auto v = Last(AnimatorCall::Kind::SetBool, name);
    // A stored 0 gives false, while no call at all gives an empty optional; testing only the
    // optional would mix these up.
    return v ? std::optional<bool>(*v != 0) : std::nullopt;
}
std::optional<float> AnimatorRecorder::LastFloat(const std::string& name) const {
    return Last(AnimatorCall::Kind::SetFloat, name);
}
std::optional<int> AnimatorRecorder::LastInteger(const std::string& name) const {
    auto v = Last(AnimatorCall::Kind::SetInteger, name);
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

std::vector<std::string> AnimatorRecorder::StatesPlayed() const {
    std::vector<std::string> out;
    for (auto& c : calls_)
        if (c.kind == AnimatorCall::Kind::Play) out.push_back(c.name);
    return out;
}

int AnimatorRecorder::Fire(const std::string& functionName, const OpArg& arg) {
    Animator* a = animator_.get();
    // 0 can mean that the animator is gone or that no component took the event.
    return a ? a->FireEvent(functionName, arg) : 0;
}

// The Animator base is complete before the recorder subscribes to it, and `recorder_` is destroyed
// before that base, so callMade exists at both moments.
RecordingAnimator::RecordingAnimator() : recorder_(std::make_unique<AnimatorRecorder>(this)) {}

TriggerLog::~TriggerLog() {
    for (auto& [animator, token] : watched_)
        if (Animator* a = animator.get()) a->callMade.Remove(token);
}

void TriggerLog::Watch(Animator* animator, const std::string& tag, bool withResets) {
    // On null this fails the test and returns from Watch with nothing subscribed.
    ASSERT_NE(animator, nullptr);
    // With the tag "door", setting Open is logged as "door:Open" and resetting it as "door:-Open".
    // The lambda copies the prefix because it outlives `tag`.
    const std::string prefix = tag.empty() ? "" : tag + ":";
    EventToken token = animator->callMade.Add([this, prefix, withResets](const AnimatorCall& c) {
        if (c.kind == AnimatorCall::Kind::SetTrigger) {
            // An unknown trigger fails the test but does not stop it, and its name is still logged
            // below.
            EXPECT_TRUE(c.known) << c.name;
            names.push_back(prefix + c.name);
        } else if (withResets && c.kind == AnimatorCall::Kind::ResetTrigger) {
            names.push_back(prefix + "-" + c.name);
        }
    });
    watched_.emplace_back(Ref<Animator>(animator), token);
}

bool TriggerLog::Has(const std::string& name) const {
    // Compares whole entries, so a tagged trigger is found only with its prefix: "Open" does not
    // match "door:Open".
    return std::find(names.begin(), names.end(), name) != names.end();
}

int TriggerLog::Count(const std::string& name) const {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

}  // namespace engine::testing
