/*
 * Plays small JSON-authored animator controllers frame by frame in a test world with a set time
 * step and checks which state is current, which events arrived and what the curves wrote. The
 * first group attaches an event-recording script beside the animator, so timing is read from the
 * frame number stored with each string event. The second group animates a child object and
 * compares its transform with values worked out from the keys. Other tests cover controller
 * loading, authoring errors, the recording animator and the content check. The expected numbers
 * depend on the step: changing a world's step or a clip's length means recomputing the frame
 * counts and heights.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/content/content.h"

#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

// Takes animation events by name, as the game's relays do.
class EventSink : public Script {
    ENGINE_COMPONENT(EventSink)
public:
    // Holds arrivals in order. String events are stored as "key@frame"; the float, int and
    // no-argument handlers store plain text without an "@".
    std::vector<std::string> got;
    Animator* animator = nullptr;
    std::string playOn;  // a key that makes the sink jump the animator elsewhere
    // Records the key before jumping, so the event that triggers the jump still shows up in the
    // list. The Play call runs while the animator is still sending events, which is the case the
    // jump test needs.
    void OnAnimEvent(std::string key) {
        got.push_back(key + "@" + fmtTime());
        if (key == playOn && animator) animator->Play("Idle", 0, 0);
    }
    // Scaling by ten and cutting to an int keeps the text short and exact: 0.5 becomes "float 5".
    void OnAnimEventWithFloat(float v) { got.push_back("float " + std::to_string(int(v * 10))); }
    void OnAnimEventNonParam() { got.push_back("none"); }
    void OnAnimEventInt(int v) { got.push_back("int " + std::to_string(v)); }
    // The names given here are what a clip event's functionName is matched against, and each
    // handler's parameter type settles which of the event's arguments it receives.
    static void RegisterOperations(Operations<EventSink>& ops) {
        ops.Add("OnAnimEvent", &EventSink::OnAnimEvent);
        ops.Add("OnAnimEventWithFloat", &EventSink::OnAnimEventWithFloat);
        ops.Add("OnAnimEventNonParam", &EventSink::OnAnimEventNonParam);
        ops.Add("OnAnimEventInt", &EventSink::OnAnimEventInt);
    }

private:
    // The frame count, not seconds: with a 0.1 s step, an event at 0.5 s is stamped 5.
    static std::string fmtTime() { return std::to_string(Time::frameCount()); }
};
ENGINE_REGISTER_COMPONENT(EventSink);

// Open leaves by exit time, Idle and Walk switch on parameters, and Mode2 replays Idle's clip.
// Closing has no transitions of its own, and its any-state entry refuses re-entry, so once there
// the animator stays until code calls Play. Many frame numbers in the tests below follow from
// these lengths and event times.
const char* kCard = R"({
  "name": "card",
  "parameters": [
    { "name": "Close", "type": "Trigger" },
    { "name": "Walk", "type": "Bool" },
    { "name": "Speed", "type": "Float" },
    { "name": "Mode", "type": "Int", "defaultInt": 0 },
    { "name": "Direction", "type": "Float", "defaultFloat": 1 }
  ],
  "clips": [
    { "name": "open", "length": 1.0, "events": [
        { "time": 0.0, "functionName": "OnAnimEvent", "stringParameter": "Start" },
        { "time": 0.5, "functionName": "OnAnimEvent", "stringParameter": "Half" },
        { "time": 1.0, "functionName": "OnAnimEvent", "stringParameter": "OnEnableFinished" } ] },
    { "name": "idle", "length": 0.5, "loop": true, "events": [
        { "time": 0.25, "functionName": "OnAnimEvent", "stringParameter": "Tick" } ] },
    { "name": "close", "length": 0.4, "events": [
        { "time": 0.4, "functionName": "OnAnimEvent", "stringParameter": "Disabled" } ] },
    { "name": "walk", "length": 1.0, "loop": true }
  ],
  "states": [
    { "name": "Open", "clip": "open",
      "transitions": [ { "to": "Idle", "hasExitTime": true, "exitTime": 1.0 } ] },
    { "name": "Idle", "clip": "idle",
      "transitions": [
        { "to": "Walk", "conditions": [ { "mode": "If", "parameter": "Walk" },
                                         { "mode": "Greater", "parameter": "Speed", "threshold": 0.1 } ] },
        { "to": "Mode2", "conditions": [ { "mode": "Equals", "parameter": "Mode", "threshold": 2 } ] } ] },
    { "name": "Walk", "clip": "walk",
      "transitions": [ { "to": "Idle", "conditions": [ { "mode": "IfNot", "parameter": "Walk" } ] },
                       { "to": "Idle", "conditions": [ { "mode": "Less", "parameter": "Speed", "threshold": 0.1 } ] } ] },
    { "name": "Mode2", "clip": "idle" },
    { "name": "Closing", "clip": "close", "speedParameter": "Direction" }
  ],
  "defaultState": "Open",
  "anyStateTransitions": [
    { "to": "Closing", "canTransitionToSelf": false,
      "conditions": [ { "mode": "If", "parameter": "Close" } ] } ]
})";

// Card fixture: one object carrying both the sink and the animator, stepped 0.1 s per frame, so
// frame n ends at n tenths of a second unless a test changes the step.
class AnimatorTest : public ::testing::Test {
protected:
    testing::TestWorld tw{0.1};
    GameObject* go = nullptr;
    EventSink* sink = nullptr;
    Animator* anim = nullptr;

    // The object is already active, so setting the controller enters the default state at once;
    // the first test reads "Open" before any frame has run. If the JSON fails to parse into a
    // controller, the assertion returns early and none is set.
    void SetUp() override {
        go = GameObject::Create("Card");
        sink = go->AddComponent<EventSink>();
        anim = go->AddComponent<Animator>();
        sink->animator = anim;
        std::string error;
        auto c = AnimatorController::FromJson(Json::parse(kCard), &error);
        ASSERT_TRUE(c) << error;
        anim->set_runtimeAnimatorController(c);
    }
    // Drops the frame stamp for tests that care only about order. An entry without "@" is kept
    // whole, because find then returns npos and substr takes everything.
    std::vector<std::string> Keys() const {
        std::vector<std::string> out;
        for (auto& g : sink->got) out.push_back(g.substr(0, g.find('@')));
        return out;
    }
};

// With 0.1 s frames the events at 0, 0.5 and 1.0 s land in frames 1, 5 and 10. An event at time 0
// is sent during the first step.
TEST_F(AnimatorTest, DefaultStateStartsAndEventsFireAtTheirTimes) {
    EXPECT_EQ(anim->currentStateName(), "Open");
    EXPECT_FLOAT_EQ(anim->currentStateLength(), 1.f);
    tw.StepFrame();  // t = 0.1: the event at 0 has fired
    EXPECT_EQ(sink->got, (std::vector<std::string>{"Start@1"}));
    tw.StepFrames(4);  // t = 0.5
    EXPECT_EQ(sink->got.back(), "Half@5");
    tw.StepFrames(5);  // t = 1.0: the clip's end fires, then the exit-time transition
    // Frame 10 reaches both the last event and the exit time of 1.0. The event must go out before
    // the state is left, or a clip could lose its closing event.
    EXPECT_EQ(sink->got.back(), "OnEnableFinished@10");
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Start", "Half", "OnEnableFinished"}));
}

// Four frames of 0.3 s make 1.2 s. Open uses 1.0 s, and the remaining 0.2 s of Idle's 0.5 s clip
// gives a normalized time of 0.4.
TEST_F(AnimatorTest, TimeLeftOverAfterAnExitCarriesIntoTheNextState) {
    tw.set_dt(0.3);
    tw.StepFrames(4);  // 1.2 s: 0.2 s into Idle
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_NEAR(anim->currentNormalizedTime(), 0.4f, 1e-4f);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Start", "Half", "OnEnableFinished"}));
    // Idle goes from 0.2 s to 0.5 s in this frame and so passes its event at 0.25 s.
    tw.StepFrame();  // 0.5 s into Idle: its tick at 0.25 fired once
    EXPECT_EQ(Keys().back(), "Tick");
}

// Idle's event falls at 0.25, 0.75, 1.25 and 1.75 s, which the 0.1 s steps first pass in frames 3,
// 8, 13 and 18.
TEST_F(AnimatorTest, LoopingClipsSendTheirEventsEveryLoop) {
    anim->Play("Idle", 0, 0);
    tw.StepSeconds(2.0);  // four loops of 0.5 s
    EXPECT_EQ(std::count(sink->got.begin(), sink->got.end(), "Tick@3") +
                  std::count(sink->got.begin(), sink->got.end(), "Tick@8") +
                  std::count(sink->got.begin(), sink->got.end(), "Tick@13") +
                  std::count(sink->got.begin(), sink->got.end(), "Tick@18"),
              4);
    // The total rules out duplicates or stray events that the count by frame would miss.
    EXPECT_EQ(sink->got.size(), 4u);
    // Normalized time keeps growing over loops and is not wrapped to 0..1: 2.0 s of a 0.5 s clip
    // reads 4.
    EXPECT_NEAR(anim->currentNormalizedTime(), 4.f, 1e-3f);
    // One long frame crossing several loops still sends each of them.
    sink->got.clear();
    // Raises the cap on a frame's delta so that the 1.0 s step below is played in full. That step
    // covers two loops, hence two ticks.
    tw.world().time().maximumDeltaTime = 2.0;
    tw.set_dt(1.0);
    tw.StepFrame();
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Tick", "Tick"}));
}

// Walks through the comparison modes one at a time, changing parameters between frames; a change
// takes effect at the next step, not inside the setter.
TEST_F(AnimatorTest, TransitionsFollowTheirConditions) {
    anim->Play("Idle");
    anim->SetBool("Walk", true);
    // Walk is true but Speed is still 0, not above 0.1, so the first transition out of Idle fails
    // on its second condition.
    tw.StepFrame();
    EXPECT_EQ(anim->currentStateName(), "Idle") << "both conditions must hold";
    anim->SetFloat("Speed", 0.5f);
    tw.StepFrame();
    EXPECT_EQ(anim->currentStateName(), "Walk");
    anim->SetFloat("Speed", 0.05f);
    // Walk is still true, so only the second of Walk's two transitions applies: 0.05 is below 0.1.
    // Separate transitions to the same state act as an "or", while conditions inside one act as an
    // "and".
    tw.StepFrame();
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->SetBool("Walk", false);
    anim->SetInteger("Mode", 2);
    // Idle's first transition fails, so its second is tried, and Mode equal to 2 matches.
    tw.StepFrame();
    EXPECT_EQ(anim->currentStateName(), "Mode2");
    EXPECT_TRUE(anim->GetBool("Walk") == false);
    EXPECT_EQ(anim->GetInteger("Mode"), 2);
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0.05f);
}

// A set trigger stays set until a transition uses it or ResetTrigger clears it; GetBool reads that
// pending state.
TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionTheyFire) {
    anim->SetTrigger("Close");
    EXPECT_TRUE(anim->GetBool("Close"));
    tw.StepFrame();
    EXPECT_EQ(anim->currentStateName(), "Closing");
    EXPECT_FALSE(anim->GetBool("Close"));
    // Not to itself: the trigger waits.
    anim->SetTrigger("Close");
    // Ten frames are well past the clip's 0.4 s. The any-state transition's condition holds
    // throughout, but it may not re-enter Closing, so the trigger is not used up.
    tw.StepFrames(10);
    EXPECT_EQ(anim->currentStateName(), "Closing");
    EXPECT_TRUE(anim->GetBool("Close"));
    anim->ResetTrigger("Close");
    EXPECT_FALSE(anim->GetBool("Close"));
    // The closing clip's last event fired once.
    auto keys = Keys();
    // A second "Disabled" would mean that the pending trigger had restarted the state, or that a
    // finished non-looping clip had sent its end event again.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Disabled"), 1);
}

// Direction multiplies the state's speed, so each 0.1 s frame plays 0.2 s of the clip and the
// event at 0.4 s arrives in the second frame. The first frame counts in full because the trigger
// is acted on before that frame's time is played.
TEST_F(AnimatorTest, SpeedParameterScalesAState) {
    anim->SetFloat("Direction", 2.f);
    anim->SetTrigger("Close");
    tw.StepFrame();  // Closing at double speed: 0.2 of its 0.4 s
    tw.StepFrame();
    EXPECT_EQ(Keys().back(), "Disabled");
}

// Play with an explicit time restarts even the state that is playing, and the event at time 0 is
// sent again on the next step.
TEST_F(AnimatorTest, PlayStartsAStateFromItsBeginning) {
    tw.StepFrames(3);
    anim->Play("Open", 0, 0);
    EXPECT_FLOAT_EQ(anim->currentNormalizedTime(), 0.f);
    sink->got.clear();
    tw.StepFrame();
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Start"}));
    // Without a time, the state already playing goes on.
    tw.StepFrame();
    anim->Play("Open");
    // Two frames since the restart, 0.2 s of a 1.0 s clip; a restart by the second Play would read
    // 0 here.
    EXPECT_NEAR(anim->currentNormalizedTime(), 0.2f, 1e-5f);
    EXPECT_TRUE(anim->HasState(0, "Closing"));
    EXPECT_TRUE(anim->HasState(0, Animator::StringToHash("Closing")));
    EXPECT_FALSE(anim->HasState(0, "Nope"));
    // There is a single layer, index 0, so a valid state name on layer 1 is not found.
    EXPECT_FALSE(anim->HasState(1, "Closing"));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    // The state also answers to its name prefixed with the layer's, as code may write it either
    // way.
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Open"));

    tw.log().Clear();
    // An unknown state is logged by name and the current one keeps playing.
    anim->Play("Nope");
    EXPECT_EQ(anim->currentStateName(), "Open");
    EXPECT_TRUE(tw.log().Contains("Nope"));
}

TEST_F(AnimatorTest, AnEventHandlerThatJumpsStopsTheRestOfTheStep) {
    sink->playOn = "Half";
    // One 1.0 s frame is needed so that all three of Open's events fall into the same step; the
    // cap has to be raised for that.
    tw.world().time().maximumDeltaTime = 2.0;
    tw.set_dt(1.0);
    tw.StepFrame();  // Start and Half fire; Half jumps to Idle, so OnEnableFinished does not
    // Idle's "Tick" is absent too: the half second left in the frame is not spent on the state the
    // handler jumped to.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Start", "Half"}));
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

// Reactivating the object rewinds the state but not the parameters, so callers may set them
// without caring when the object is switched on.
TEST_F(AnimatorTest, ActivationRestartsTheDefaultStateAndKeepsParameters) {
    // 1.2 s is enough to leave Open at 1.0 s and be in Idle, so the restart shows as a change of
    // state.
    tw.StepFrames(12);
    ASSERT_EQ(anim->currentStateName(), "Idle");
    anim->SetBool("Walk", true);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(anim->currentStateName(), "Open");
    EXPECT_TRUE(anim->GetBool("Walk"));
    // Disabled animators stand still.
    anim->set_enabled(false);
    float t = anim->currentNormalizedTime();
    tw.StepFrames(3);
    EXPECT_FLOAT_EQ(anim->currentNormalizedTime(), t);
}

// In the default mode a time scale of 0 holds the animator at 0.
TEST_F(AnimatorTest, UnscaledAnimatorsRunAtTimeScaleZero) {
    Time::set_timeScale(0);
    tw.StepFrames(5);
    EXPECT_FLOAT_EQ(anim->currentNormalizedTime(), 0.f);
    // Either outcome is accepted for the event at time 0 while no time passes; later events must
    // not appear.
    EXPECT_TRUE(sink->got.empty() || Keys() == std::vector<std::string>{"Start"});
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    tw.StepFrames(5);
    // Five unscaled frames of 0.1 s count from the switch of mode; the five frames spent paused
    // are not made up.
    EXPECT_NEAR(anim->currentNormalizedTime(), 0.5f, 1e-4f);
    EXPECT_EQ(Keys().back(), "Half");
}

// Calls FireEvent directly, without a clip. The return value counts the receivers that took the
// event: 1 with the sink, 0 for an unknown name.
TEST_F(AnimatorTest, EventsPassTheArgumentTheReceiverTakes) {
    AnimationEvent e;
    e.functionName = "OnAnimEventWithFloat";
    e.floatParameter = 0.5f;
    EXPECT_EQ(anim->FireEvent(e), 1);
    e.functionName = "OnAnimEventNonParam";
    anim->FireEvent(e);
    e.functionName = "OnAnimEventInt";
    // The float parameter is still 0.5 from before, yet the int handler gets 7: the receiver's
    // signature chooses the argument, not which fields are filled.
    e.intParameter = 7;
    anim->FireEvent(e);
    EXPECT_EQ(sink->got, (std::vector<std::string>{"float 5", "none", "int 7"}));
    tw.log().Clear();
    // Names the error that the next FireEvent is meant to log.
    testing::ExpectError expected("Animation event 'NobodyHasThis' on 'Card' has no receiver");
    e.functionName = "NobodyHasThis";
    EXPECT_EQ(anim->FireEvent(e), 0);
    EXPECT_TRUE(tw.log().Contains("NobodyHasThis"));
}

// Replaces one clip through an override controller and checks that states, transitions and the
// remaining clips still come from the base.
TEST_F(AnimatorTest, OverrideClipsReplaceLengthAndEvents) {
    auto base = anim->runtimeAnimatorController();
    auto over = std::make_shared<AnimatorOverrideController>(base);
    auto overrides = over->GetOverrides();
    // One entry for each clip of the base, with an empty replacement where nothing is overridden
    // yet.
    ASSERT_EQ(overrides.size(), 4u);
    // Bound by reference so that assigning the replacement writes into the list handed to
    // ApplyOverrides. Entries left empty do not count as overrides, so overridesCount is 1 rather
    // than 4.
    for (auto& [original, replacement] : overrides) {
        if (original.name.find("idle") == std::string::npos) continue;
        AnimationClip c;
        c.name = "idle_wave";
        c.length = 2.f;
        c.loop = true;
        // Filled by position: time, function name, string, float, int. Reordering the fields of
        // AnimationEvent would break this line.
        c.events.push_back({1.f, "OnAnimEvent", "Wave", 0, 0});
        replacement = c;
    }
    over->ApplyOverrides(overrides);
    EXPECT_EQ(over->overridesCount(), 1);
    anim->set_runtimeAnimatorController(over);
    anim->Play("Idle", 0, 0);
    EXPECT_FLOAT_EQ(anim->currentStateLength(), 2.f);
    tw.StepSeconds(1.0);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Wave"}));
    // Other clips are the base's.
    anim->Play("Open", 0, 0);
    EXPECT_FLOAT_EQ(anim->currentStateLength(), 1.f);
    auto clips = over->animationClips();
    // The list follows the order of the states, so the second entry is Idle's clip, here already
    // replaced. Mode2 plays the same clip but does not add it again.
    EXPECT_EQ(clips[1].name, "idle_wave");
}

// Both a missing name and a wrong type leave the parameters untouched. Close is a trigger, so
// SetBool must not set it, which GetBool would reveal.
TEST_F(AnimatorTest, UnknownParametersWarnAndChangeNothing) {
    tw.log().Clear();
    anim->SetTrigger("Missing");
    anim->SetBool("Close", true);  // a trigger, not a bool
    EXPECT_TRUE(tw.log().Contains("Missing"));
    EXPECT_FALSE(anim->GetBool("Close"));
    EXPECT_FALSE(anim->HasParameter("Missing"));
    EXPECT_TRUE(anim->HasParameter(Animator::StringToHash("Speed")));
    EXPECT_EQ(anim->parameterCount(), 5);
}

// One controller holds five separate mistakes: an unknown clip, an unknown target state, a
// comparison on a trigger, an unknown parameter and an unknown key. Loading returns null.
TEST(AnimatorControllerTest, AuthoringErrorsAreReported) {
    testing::TestWorld tw;
    std::string error;
    auto bad = AnimatorController::FromJson(Json::parse(R"({
      "parameters": [ { "name": "Go", "type": "Trigger" } ],
      "states": [ { "name": "A", "clip": "missing",
                    "transitions": [ { "to": "B", "conditions": [ { "mode": "Greater", "parameter": "Go" } ] },
                                     { "to": "A", "conditions": [ { "mode": "If", "parameter": "Nope" } ] } ] } ],
      "bogus": 1
    })"),
                                            &error);
    EXPECT_FALSE(bad);
    // Looking for all the fragments in one string proves that the problems are collected rather
    // than stopping at the first.
    for (const char* part : {"missing", "unknown state \"B\"", "does not suit", "\"Nope\"", "bogus"})
        EXPECT_NE(error.find(part), std::string::npos) << part << " in: " << error;
}

TEST(AnimatorControllerTest, InlineControllerFromFieldsPlaysItsDefaultState) {
    testing::TestWorld tw;
    auto* go = GameObject::Create("Door");
    // Keeps the animator from starting when it is added, so that its fields and the trigger can be
    // set before the first activation.
    go->SetActive(false);
    auto* anim = go->AddComponent<Animator>();
    Json fields = Json::parse(R"({ "controller": {
        "parameters": [ { "name": "Unlock", "type": "Trigger" } ],
        "states": [ { "name": "Shut", "transitions": [ { "to": "Open", "conditions": [ { "mode": "If", "parameter": "Unlock" } ] } ] },
                    { "name": "Open" } ] },
      "updateMode": "UnscaledTime" })");
    Fields f(Fields::Mode::Read, &fields, nullptr);
    anim->Reflect(f);
    EXPECT_TRUE(f.errors().empty());
    // A trigger set before the object first activates is kept.
    anim->SetTrigger("Unlock");
    go->SetActive(true);
    // No defaultState is given, so the first state is used. The trigger waits for the first step;
    // activation alone does not follow transitions.
    EXPECT_EQ(anim->currentStateName(), "Shut");
    EXPECT_EQ(anim->updateMode, AnimatorUpdateMode::UnscaledTime);
    tw.StepFrame();
    EXPECT_EQ(anim->currentStateName(), "Open");
}

// A controller path is read relative to the content directory, hence the leading "../" to reach
// the test data.
TEST(AnimatorControllerTest, ControllerFilesLoadOnceAndBadOnesAreFieldErrors) {
    testing::TestWorld tw;
    auto* go = GameObject::Create("Door");
    auto* sink = go->AddComponent<EventSink>();
    auto* anim = go->AddComponent<Animator>();
    Json fields = Json::parse(R"({ "controllerPath": "../engine/anim/testdata/door.json" })");
    Fields f(Fields::Mode::Read, &fields, nullptr);
    anim->Reflect(f);
    EXPECT_TRUE(f.errors().empty());
    // Compares shared pointers, so it passes only if both loads return the same cached object, not
    // merely equal contents.
    EXPECT_EQ(anim->runtimeAnimatorController(),
              AnimatorController::Load("../engine/anim/testdata/door.json"));
    anim->SetTrigger("Unlock");
    tw.StepSeconds(0.6);
    ASSERT_EQ(sink->got.size(), 1u);
    EXPECT_EQ(sink->got[0].substr(0, 6), "Opened");

    auto* other = GameObject::Create("Other")->AddComponent<Animator>();
    Json bad = Json::parse(R"({ "controllerPath": "animators/no_such_controller.json" })");
    Fields g(Fields::Mode::Read, &bad, nullptr);
    other->Reflect(g);
    // A file that can't be loaded becomes one field error with the reason, so the caller reading
    // the fields learns of it. The inline controller below reports its unknown clip the same way.
    ASSERT_EQ(g.errors().size(), 1u);
    EXPECT_NE(g.errors()[0].find("file not found"), std::string::npos);

    Json badInline = Json::parse(R"({ "controller": { "states": [ { "name": "A", "clip": "nope" } ] } })");
    Fields h(Fields::Mode::Read, &badInline, nullptr);
    GameObject::Create("Third")->AddComponent<Animator>()->Reflect(h);
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors()[0].find("nope"), std::string::npos) << h.errors()[0];
}

// The recording animator has no controller here, yet it notes every call, keeps the values it is
// given and can send events by hand.
TEST(RecordingAnimatorTest, RecordsEverySetAndFiresEvents) {
    testing::TestWorld tw;
    auto* go = GameObject::Create("Popup");
    auto* sink = go->AddComponent<EventSink>();
    auto* rec = go->AddComponent<testing::RecordingAnimator>();
    Animator* asAnimator = rec;  // what the code under test holds
    asAnimator->SetTrigger("WithoutDelay");
    asAnimator->SetBool("Walk", true);
    asAnimator->SetFloat("Direction", -1.f);
    asAnimator->SetInteger("Mode", 3);
    asAnimator->Play("Rate_Us_Opening", 0, 0);
    asAnimator->SetTrigger("Close");
    EXPECT_EQ(rec->Triggers(), (std::vector<std::string>{"WithoutDelay", "Close"}));
    EXPECT_EQ(rec->recorder().LastBool("Walk"), true);
    EXPECT_EQ(rec->recorder().LastFloat("Direction"), -1.f);
    EXPECT_EQ(rec->recorder().LastInteger("Mode"), 3);
    EXPECT_EQ(rec->recorder().StatesPlayed(), (std::vector<std::string>{"Rate_Us_Opening"}));
    // Five parameter calls and one Play, all in one list.
    EXPECT_EQ(rec->calls().size(), 6u);
    // It holds what it was given, as a stand-in should.
    EXPECT_TRUE(asAnimator->GetBool("Walk"));
    EXPECT_EQ(rec->Fire("OnAnimEvent", std::string("Opened")), 1);
    EXPECT_EQ(sink->got.size(), 1u);
    EXPECT_EQ(sink->got[0].substr(0, 6), "Opened");

    // A recorder can listen to any animator.
    auto* plain = GameObject::Create("Plain")->AddComponent<Animator>();
    testing::AnimatorRecorder r(plain);
    plain->SetTrigger("Pop");
    EXPECT_TRUE(r.WasTriggered("Pop"));
    // The animator has no controller, so "Pop" matches no parameter. The call is still recorded,
    // marked as not known.
    EXPECT_FALSE(r.calls()[0].known);
}

// --- keyed clips ----------------------------------------------------------------------------

// A "Lid" below the animated "Box"; clips are authored against it.
class ClipTest : public ::testing::Test {
protected:
    // Frames of 0.25 s, which binary floating point holds exactly, so sums of steps carry no
    // rounding and frame n ends at n / 4 seconds.
    testing::TestWorld tw{0.25};
    GameObject* box = nullptr;
    GameObject* lid = nullptr;
    Animator* anim = nullptr;

    // Leaves the animator without a controller; each test supplies its own through Use. The lid is
    // made a child of the box so that the curve path "Lid" resolves.
    void SetUp() override {
        box = GameObject::Create("Box");
        lid = GameObject::Create("Lid", box->transform());
        anim = box->AddComponent<Animator>();
    }
    // A failed assertion in this helper returns only from the helper; the test goes on with the
    // animator's earlier controller, if any.
    void Use(const std::string& json) {
        std::string error;
        auto c = AnimatorController::FromJson(Json::parse(json), &error);
        ASSERT_TRUE(c) << error;
        anim->set_runtimeAnimatorController(c);
    }
    float LidY() const { return lid->transform()->localPosition().y; }
};

TEST_F(ClipTest, ClipMovesATransformThroughItsKeysAndHoldsTheLast) {
    Use(R"({ "clips": [ { "name": "lift", "length": 2.0, "curves": [
               { "path": "Lid", "property": "localPosition.y", "interpolation": "Linear",
                 "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 2 },
                           { "time": 2, "value": 1 } ] } ] } ],
             "states": [ { "name": "Lift", "clip": "lift" } ] })");
    // Three distinct values, so that a curve on y that also wrote x or z would be noticed.
    lid->transform()->set_localPosition({5, 7, 9});
    // seconds played -> height
    const std::pair<int, float> table[] = {{1, 0.5f}, {2, 1.f}, {4, 2.f}, {6, 1.5f}, {8, 1.f}, {12, 1.f}};
    // The first number of each table row is a frame count since the start, so only the difference
    // is stepped. Frame 6 is 1.5 s, halfway from 2 down to 1, so 1.5; frame 12 is 3 s, past the
    // end, and holds 1.
    int frames = 0;
    for (auto [frame, y] : table) {
        tw.StepFrames(frame - frames);
        frames = frame;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(LidY(), y, 1e-5f);
    }
    // The channels no curve drives are left alone.
    EXPECT_FLOAT_EQ(lid->transform()->localPosition().x, 5.f);
    EXPECT_FLOAT_EQ(lid->transform()->localPosition().z, 9.f);
}

TEST_F(ClipTest, SmoothAndConstantKeysShapeTheCurve) {
    Use(R"({ "clips": [ { "name": "c", "length": 1.0, "curves": [
               { "path": "Lid", "property": "localPosition.y",
                 "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 1 } ] },
               { "path": "Lid", "property": "localPosition.x", "interpolation": "Constant",
                 "keys": [ { "time": 0, "value": 3 }, { "time": 0.6, "value": 4 } ] } ] } ],
             "states": [ { "name": "S", "clip": "c" } ] })");
    tw.StepFrame();  // 0.25 s: flat tangents ease in, below the straight line
    // With flat tangents the curve is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625,
    // where a straight line would give 0.25.
    EXPECT_NEAR(LidY(), 0.15625f, 1e-5f);
    EXPECT_FLOAT_EQ(lid->transform()->localPosition().x, 3.f);
    tw.StepFrames(2);  // 0.75 s: past the step
    EXPECT_FLOAT_EQ(lid->transform()->localPosition().x, 4.f);
}

// A state left in the middle of a frame must still write its values at the exit time. Otherwise
// the lid would stay at 3.6, from 0.9 s, since Still has no clip to move it further.
TEST_F(ClipTest, LeavingAStateAtItsEndLandsOnItsLastKeys) {
    tw.set_dt(0.3);
    Use(R"({ "clips": [ { "name": "lift", "length": 1.0, "curves": [
               { "path": "Lid", "property": "localPosition.y", "interpolation": "Linear",
                 "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 4 } ] } ] } ],
             "states": [ { "name": "Lift", "clip": "lift",
                           "transitions": [ { "to": "Still", "hasExitTime": true, "exitTime": 1 } ] },
                         { "name": "Still" } ] })");
    tw.StepFrames(3);
    EXPECT_NEAR(LidY(), 3.6f, 1e-4f);
    tw.StepFrame();  // 1.2 s: the exit at 1.0 falls inside this frame
    EXPECT_EQ(anim->currentStateName(), "Still");
    EXPECT_NEAR(LidY(), 4.f, 1e-4f);
}

// The curve is sampled at the time within the loop: 1.25 s reads the key at 0.25 s, giving 2.5,
// and 2.5 s reads 0.5 s, giving 5.
TEST_F(ClipTest, LoopingClipWrapsAround) {
    Use(R"({ "clips": [ { "name": "spin", "length": 1.0, "loop": true, "curves": [
               { "path": "Lid", "property": "localPosition.y", "interpolation": "Linear",
                 "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 10 } ] } ] } ],
             "states": [ { "name": "Spin", "clip": "spin" } ] })");
    tw.StepFrames(3);
    EXPECT_NEAR(LidY(), 7.5f, 1e-4f);
    tw.StepFrames(2);  // 1.25 s: back near the start
    EXPECT_NEAR(LidY(), 2.5f, 1e-4f);
    tw.StepFrames(5);  // 2.5 s
    EXPECT_NEAR(LidY(), 5.f, 1e-4f);
}

// Every curve has a single key and so is constant; a value in between can come only from the
// cross-fade. Only High drives the scale, which covers a property animated on one side.
const char* kFade = R"({
  "parameters": [ { "name": "Go", "type": "Trigger" } ],
  "clips": [
    { "name": "low", "length": 1.0, "loop": true, "curves": [
        { "path": "Lid", "property": "localPosition.y", "keys": [ { "time": 0, "value": 0 } ] } ] },
    { "name": "high", "length": 1.0, "loop": true, "curves": [
        { "path": "Lid", "property": "localPosition.y", "keys": [ { "time": 0, "value": 10 } ] },
        { "path": "Lid", "property": "localScale.x", "keys": [ { "time": 0, "value": 3 } ] } ] } ],
  "states": [
    { "name": "Low", "clip": "low",
      "transitions": [ { "to": "High", "duration": 0.25,
                         "conditions": [ { "mode": "If", "parameter": "Go" } ] } ] },
    { "name": "High", "clip": "high" } ] })";

TEST_F(ClipTest, CrossFadeBlendsTheTwoStatesOverItsDuration) {
    tw.set_dt(0.125);
    Use(kFade);
    tw.StepFrame();
    EXPECT_FLOAT_EQ(LidY(), 0.f);
    anim->SetTrigger("Go");
    // The fade starts within this frame and 0.125 of its 0.25 s passes, so the height is midway
    // between 0 and 10. The current state is already the destination while the fade runs.
    tw.StepFrame();  // halfway through the fade
    EXPECT_EQ(anim->currentStateName(), "High");
    EXPECT_TRUE(anim->IsInTransition());
    // The scale, checked next, was 1 when the fade began, so halfway to 3 it is 2.
    EXPECT_NEAR(LidY(), 5.f, 1e-4f);
    // Only the new state animates the scale: it blends from what it was when the fade began.
    EXPECT_NEAR(lid->transform()->localScale().x, 2.f, 1e-4f);
    tw.StepFrame();
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_NEAR(LidY(), 10.f, 1e-4f);
    EXPECT_NEAR(lid->transform()->localScale().x, 3.f, 1e-4f);

    // CrossFade from code blends the same way.
    anim->CrossFade("Low", 0.25f);
    tw.StepFrame();
    // Halfway back from High's 10 to Low's 0, then fully at 0 one frame later.
    EXPECT_NEAR(LidY(), 5.f, 1e-4f);
    tw.StepFrame();
    EXPECT_NEAR(LidY(), 0.f, 1e-4f);
}

// The clip rises 2 units a second, so two frames give 1. Disabling must stop both the clock and
// the writing of values.
TEST_F(ClipTest, DisabledAnimatorFreezesWhatItAnimates) {
    Use(R"({ "clips": [ { "name": "lift", "length": 2.0, "curves": [
               { "path": "Lid", "property": "localPosition.y", "interpolation": "Linear",
                 "keys": [ { "time": 0, "value": 0 }, { "time": 2, "value": 4 } ] } ] } ],
             "states": [ { "name": "Lift", "clip": "lift" } ] })");
    tw.StepFrames(2);
    EXPECT_NEAR(LidY(), 1.f, 1e-5f);
    anim->set_enabled(false);
    tw.StepFrames(4);
    EXPECT_NEAR(LidY(), 1.f, 1e-5f);
    EXPECT_NEAR(anim->currentNormalizedTime(), 0.25f, 1e-5f);
    // Someone else may move it meanwhile; the frozen animator doesn't fight back.
    lid->transform()->set_localPosition({0, 9, 0});
    tw.StepFrame();
    // Had the animator kept writing its frozen pose, the lid would be back at 1.
    EXPECT_FLOAT_EQ(LidY(), 9.f);
}

TEST_F(ClipTest, UnscaledClipsPlayAtTimeScaleZero) {
    Use(R"({ "clips": [ { "name": "lift", "length": 1.0, "curves": [
               { "path": "Lid", "property": "localPosition.y", "interpolation": "Linear",
                 "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 4 } ] } ] } ],
             "states": [ { "name": "Lift", "clip": "lift" } ] })");
    tw.world().time().timeScale = 0;
    tw.StepFrames(2);
    EXPECT_FLOAT_EQ(LidY(), 0.f);
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    tw.StepFrames(2);
    // Half a second since the mode changed, at 4 units a second. The two paused frames add
    // nothing, or this would read 4.
    EXPECT_NEAR(LidY(), 2.f, 1e-5f);
}

TEST_F(ClipTest, ActiveCurvesSwitchObjectsOnAndOff) {
    // The lid starts switched off, so this also requires the curve's path to resolve to an
    // inactive object; otherwise the clip could never switch it on.
    lid->SetActive(false);
    Use(R"({ "clips": [ { "name": "blink", "length": 1.0, "curves": [
               { "path": "Lid", "property": "active",
                 "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 1 } ],
                 "interpolation": "Constant" } ] } ],
             "states": [ { "name": "Blink", "clip": "blink" } ] })");
    tw.StepFrame();
    EXPECT_FALSE(lid->activeSelf());
    // Now at 0.75 s, past the key at 0.5 s that turns it on.
    tw.StepFrames(2);
    EXPECT_TRUE(lid->activeSelf());
    EXPECT_TRUE(lid->activeInHierarchy());
}

// The empty path is the animator's own object, so the clip ends its own playback at 0.5 s, in the
// second frame.
TEST_F(ClipTest, AnActiveCurveThatSwitchesOffItsOwnAnimatorStopsIt) {
    Use(R"({ "clips": [ { "name": "off", "length": 1.0, "curves": [
               { "path": "", "property": "active", "interpolation": "Constant",
                 "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 0 } ] },
               { "path": "Lid", "property": "localPosition.y", "interpolation": "Linear",
                 "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 1 } ] } ] } ],
             "states": [ { "name": "Off", "clip": "off" } ] })");
    tw.StepFrames(3);
    EXPECT_FALSE(box->activeSelf());
    // The frame that switches the box off still writes the lid's value for 0.5 s, though the
    // active curve is listed first. The third frame and those after it change nothing.
    EXPECT_NEAR(LidY(), 0.5f, 1e-5f);
    tw.StepFrames(2);
    EXPECT_NEAR(LidY(), 0.5f, 1e-5f);
}

// The x angle passes 90 degrees, where angles recovered from a quaternion may come out as a
// different but equal triple. Reading y back from it would lose the 30 that no curve drives, so
// the angles must be remembered instead.
TEST_F(ClipTest, EulerCurvesNeverReadTheirAnglesBackFromTheRotation) {
    lid->transform()->set_localEulerAngles({0, 30, 0});
    Use(R"({ "clips": [ { "name": "tip", "length": 1.0, "curves": [
               { "path": "Lid", "property": "localEulerAngles.x", "interpolation": "Linear",
                 "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 160 } ] },
               { "path": "Lid", "property": "localEulerAngles.z", "interpolation": "Linear",
                 "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": -40 } ] } ] } ],
             "states": [ { "name": "Tip", "clip": "tip" } ] })");
    for (int i = 1; i <= 4; ++i) {
        tw.StepFrame();
        float t = 0.25f * float(i);
        Quaternion want = Quat::Euler(160 * t, 30, -40 * t);
        Quaternion got = lid->transform()->localRotation();
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(want, got)), 1.f, 1e-5f) << "at " << t;
    }
}

// Re-entering the state each frame would repeat the message if it were tied to entering a state.
// The bad curve is skipped alone; the lid's curve in the same clip still applies.
TEST_F(ClipTest, CurvesOnMissingPathsAreLoggedOnceAndSkipped) {
    Use(R"({ "parameters": [ { "name": "Again", "type": "Trigger" } ],
             "clips": [ { "name": "lift", "length": 1.0, "loop": true, "curves": [
               { "path": "Nope/Deeper", "property": "localPosition.y",
                 "keys": [ { "time": 0, "value": 3 } ] },
               { "path": "Lid", "property": "localPosition.y",
                 "keys": [ { "time": 0, "value": 2 } ] } ] } ],
             "states": [ { "name": "Lift", "clip": "lift" } ],
             "anyStateTransitions": [ { "to": "Lift",
               "conditions": [ { "mode": "If", "parameter": "Again" } ] } ] })");
    for (int i = 0; i < 8; ++i) {
        anim->SetTrigger("Again");  // enters the state again and again
        tw.StepFrame();
    }
    EXPECT_FLOAT_EQ(LidY(), 2.f);
    EXPECT_EQ(tw.log().Count("no object at \"Nope/Deeper\""), 1);
}

// Writes a throwaway scene to disk and runs the content check over it. The process id in the
// folder name keeps parallel runs apart.
TEST(ClipContentCheckTest, CurveOnAMissingPathIsOneProblemWithFileAndObject) {
    testing::TestWorld tw;
    const auto top = std::filesystem::temp_directory_path() / ("clip_check_" + std::to_string(::getpid()));
    const auto dir = top / "content";
    std::filesystem::create_directories(dir / "scenes");
    {
        // The inner block closes the stream before the check runs, so the whole file is on disk by
        // then.
        std::ofstream out(dir / "scenes" / "s.json");
        // Three curves in two clips point at "Gone" and must merge into one problem. The lid's
        // colour curve is a second one, as the lid has nothing to colour, and its position curve
        // is valid.
        out << R"({ "objects": [ { "name": "Root", "children": [ { "name": "Lid" } ],
            "components": [ { "type": "Animator", "fields": { "controller": {
              "clips": [
                { "name": "a", "curves": [
                  { "path": "Gone", "property": "localPosition.x", "keys": [ { "time": 0, "value": 1 } ] },
                  { "path": "Gone", "property": "localPosition.y", "keys": [ { "time": 0, "value": 1 } ] },
                  { "path": "Lid", "property": "localPosition.y", "keys": [ { "time": 0, "value": 1 } ] } ] },
                { "name": "b", "curves": [
                  { "path": "Gone", "property": "localScale.x", "keys": [ { "time": 0, "value": 1 } ] },
                  { "path": "Lid", "property": "color.a", "keys": [ { "time": 0, "value": 1 } ] } ] } ],
              "states": [ { "name": "A", "clip": "a" }, { "name": "B", "clip": "b" } ] } } } ] } ] })";
    }
    auto problems = Content::Check(dir.string());
    // Removed before the assertions, so a failing check doesn't leave the folder behind.
    std::filesystem::remove_all(top);
    ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0], "content/scenes/s.json: /Root [Animator].controller: curves: no object at \"Gone\"");
    EXPECT_EQ(problems[1], "content/scenes/s.json: /Root [Animator].controller: curves: clip \"b\": "
                           "\"Lid\" has no graphic or sprite");
}

}  // namespace
}  // namespace engine
