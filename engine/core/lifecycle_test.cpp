/*
 * Pins down the order and timing of script callbacks by recording them as text and comparing the
 * record with an expected list. Probe scripts write through g_log into the fixture's log, the
 * tests step a TestWorld frame by frame, and Take returns what was recorded since it was last
 * called. Other tests check handles, searches, scene loads, scaled time and work posted from other
 * threads through the same world.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

// Points at the running fixture's log and is null between tests, when a Probe records nothing.
std::vector<std::string>* g_log = nullptr;

// Records every callback as "<object>.<callback>".
class Probe : public Script {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        // Noted before the hook runs, so the line is there even when the hook throws or destroys
        // the object.
        Note("Update");
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::function<void(Probe*)> onUpdate;
    // Keeps a helper probe out of the record, so an expected list need only name the objects under
    // test.
    bool quiet = false;

private:
    void Note(const char* what) {
        if (g_log && !quiet) g_log->push_back(name() + "." + what);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() : w(0.02) { g_log = &log; }
    // Runs before the members are destroyed, so callbacks made while w is torn down are not
    // recorded.
    ~LifecycleTest() override { g_log = nullptr; }
    std::vector<std::string> Take() {
        auto out = log;
        // Emptying the log here makes each expectation cover only what happened since the previous
        // Take.
        log.clear();
        return out;
    }
    // Declared before w, so it is destroyed after the world.
    std::vector<std::string> log;
    testing::TestWorld w;
};

using Lines = std::vector<std::string>;

// Awake and OnEnable come as a pair for each object, parents before children and siblings in
// order. The later phases each run through all four objects before the next phase begins.
TEST_F(LifecycleTest,
       SubtreeActivatedAtRunTimeGetsAwakeEnableInHierarchyOrderThenStartBeforeUpdate) {
    GameObject* root = w.Make("root");
    root->SetActive(false);
    GameObject* a = w.Make("a", root);
    GameObject* b = w.Make("b", a);
    GameObject* c = w.Make("c", root);
    root->AddComponent<Probe>();
    a->AddComponent<Probe>();
    b->AddComponent<Probe>();
    c->AddComponent<Probe>();
    EXPECT_TRUE(Take().empty());  // nothing runs while inactive

    root->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable", "b.Awake",
                             "b.OnEnable", "c.Awake", "c.OnEnable"}));
    w.StepFrame();  // dt 0.02: one fixed step
    // Start comes ahead of the first FixedUpdate too, not just ahead of Update.
    EXPECT_EQ(Take(), (Lines{"root.Start", "a.Start", "b.Start", "c.Start", "root.FixedUpdate",
                             "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "root.Update",
                             "a.Update", "b.Update", "c.Update", "root.LateUpdate", "a.LateUpdate",
                             "b.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveChildStaysAsleepWhenParentActivates) {
    GameObject* root = w.Make("root");
    root->SetActive(false);
    GameObject* child = w.Make("child", root);
    child->AddComponent<Probe>();
    // The root is already inactive, so this changes only the child's own flag and causes no
    // callback.
    child->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(root->activeInHierarchy());
    // The child wakes for the first time here, long after its parent, and so gets Awake as well as
    // OnEnable.
    child->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeAwakesAtOnceAndStartsNextFrame) {
    GameObject* go = w.Make("go");
    auto* spawner = go->AddComponent<Probe>();
    spawner->quiet = true;
    // Gets the spawner's own first frame over before the late component is added.
    w.StepFrame();
    Take();
    GameObject* late = w.Make("late");
    spawner->onUpdate = [&](Probe* self) {
        late->AddComponent<Probe>();
        // Clearing the hook limits the spawner to one added probe, however many frames follow.
        self->onUpdate = nullptr;
    };
    w.StepFrame();
    // AddComponent on an active object wakes the component in the middle of the update phase, yet
    // neither Start, Update nor LateUpdate reaches it in that frame.
    EXPECT_EQ(Take(), (Lines{"late.Awake", "late.OnEnable"}));
    w.StepFrame();
    Lines next = Take();
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.front(), "late.Start");
}

TEST_F(LifecycleTest, DisableAndEnableCallOnDisableOnEnableAndStartOnlyOnce) {
    GameObject* go = w.Make("p");
    auto* p = go->AddComponent<Probe>();
    w.StepFrame();
    Take();
    p->set_enabled(false);
    w.StepFrame();  // no updates while disabled
    p->set_enabled(true);
    w.StepFrame();
    // The one set of update lines comes from the last frame. Awake and Start are absent because
    // both ran in the first frame, before the Take above.
    EXPECT_EQ(Take(),
              (Lines{"p.OnDisable", "p.OnEnable", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

// Awake needs only an active object, whereas OnEnable and Start need the component itself to be
// enabled as well.
TEST_F(LifecycleTest, DisabledBehaviourIsAwakenedButNotEnabledOrStarted) {
    GameObject* go = w.Make("p");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->set_enabled(false);
    go->SetActive(true);
    w.StepFrame();
    EXPECT_EQ(Take(), (Lines{"p.Awake"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandleThenReadsNull) {
    GameObject* go = w.Make("p");
    GameObject* child = w.Make("child", go);
    go->AddComponent<Probe>();
    // Handles to the object, its child and its component show that destroying the object ends all
    // three.
    Ref<GameObject> ref(go);
    Ref<GameObject> childRef(child);
    Ref<Probe> probe(go->GetComponent<Probe>());
    w.StepFrame();
    Take();
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    w.StepFrame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probe);
    EXPECT_EQ(ref, nullptr);
    Lines l = Take();
    // Must stop the test on failure, because size() - 2 would wrap around for a shorter list. Only
    // the end of the record is compared, as the object's last frame may put update lines ahead of
    // it.
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[l.size() - 2], "p.OnDisable");
    EXPECT_EQ(l.back(), "p.OnDestroy");
}

TEST_F(LifecycleTest, DestroyingItselfInsideItsOwnUpdateIsSafe) {
    // Both ways of destroying must leave the handle null once the frame is over, though only the
    // immediate one acts inside the callback.
    for (bool immediate : {false, true}) {
        GameObject* go = w.Make("self");
        auto* p = go->AddComponent<Probe>();
        Ref<GameObject> ref(go);
        p->onUpdate = [immediate](Probe* self) {
            if (immediate)
                DestroyImmediate(self->gameObject());
            else
                Destroy(self->gameObject());
            // Still safe to touch our own members: memory is freed at the frame's end.
            self->quiet = true;
        };
        w.StepFrame();
        EXPECT_FALSE(ref) << "immediate=" << immediate;
        // Runs a frame with the object gone, which gives a leftover pointer to it in the world's
        // lists a chance to show.
        w.StepFrame();
    }
}

TEST_F(LifecycleTest, DestroyImmediateReadsNullAtOnceAndDestroyedComponentLeavesObject) {
    GameObject* go = w.Make("p");
    Ref<GameObject> ref(go);
    auto* p = go->AddComponent<Probe>();
    Ref<Probe> pref(p);
    // Given a component, Destroy removes that component alone; the object and its handle live on.
    Destroy(p);
    w.StepFrame();
    EXPECT_FALSE(pref);
    EXPECT_TRUE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    DestroyImmediate(go);
    // No frame is stepped in between, so the handle must read null as soon as the call returns.
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, StaleHandleNeverResolvesToANewerObjectInTheSameSlot) {
    GameObject* a = w.Make("a");
    Ref<GameObject> old(a);
    DestroyImmediate(a);
    w.StepFrame();
    std::vector<GameObject*> made;
    // Fifty new objects make it likely that the place the old one held is used again, which is
    // when a handle that remembered only the place would wrongly resolve.
    for (int i = 0; i < 50; ++i) made.push_back(w.Make("n"));
    EXPECT_FALSE(old);
}

TEST_F(LifecycleTest, DeactivationCallsOnDisableAndStopsUpdates) {
    GameObject* root = w.Make("root");
    GameObject* child = w.Make("child", root);
    child->AddComponent<Probe>();
    w.StepFrame();
    Take();
    root->SetActive(false);
    // OnDisable arrives within SetActive itself, without waiting for a frame, and nothing is
    // destroyed.
    EXPECT_EQ(Take(), (Lines{"child.OnDisable"}));
    w.StepFrames(3);
    EXPECT_TRUE(Take().empty());
    // Switching off the root leaves the child's own flag on; only its state within the hierarchy
    // changes.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDeactivates) {
    GameObject* off = w.Make("off");
    off->SetActive(false);
    GameObject* go = w.Make("go");
    go->AddComponent<Probe>();
    // Drops the Awake and OnEnable recorded when the probe was added.
    Take();
    go->transform()->SetParent(off->transform());
    EXPECT_EQ(Take(), (Lines{"go.OnDisable"}));
    // With no parent the object counts as active again. It was awake before, so only OnEnable
    // follows.
    go->transform()->SetParent(nullptr);
    EXPECT_EQ(Take(), (Lines{"go.OnEnable"}));
}

TEST_F(LifecycleTest, TimeScaleZeroRunsNoFixedStepsButUnscaledTimeAdvances) {
    GameObject* go = w.Make("p");
    go->AddComponent<Probe>();
    w.StepFrame();
    Take();
    Time::set_timeScale(0);
    w.StepFrames(5);
    // Update lines may still appear at scale zero; only the fixed step must be missing.
    for (auto& l : Take()) EXPECT_NE(l, "p.FixedUpdate");
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    // Six frames of 0.02 have passed in unscaled time, but only the first ran at scale 1, so
    // scaled time stays at 0.02.
    EXPECT_NEAR(Time::unscaledTime(), 0.12, 1e-6);
    EXPECT_NEAR(Time::time(), 0.02, 1e-6);
    Time::set_timeScale(1);
    w.set_dt(0.05);  // 2.5 steps of 0.02: two now, the half carries over
    w.StepFrame();
    int fixed = 0;
    for (auto& l : Take()) fixed += l == "p.FixedUpdate";
    EXPECT_EQ(fixed, 2);
    w.StepFrame();
    for (auto& l : Take()) fixed += l == "p.FixedUpdate";
    // The 0.01 carried over plus a new 0.05 makes 0.06, or three more steps on top of the two.
    EXPECT_EQ(fixed, 5);
}

TEST_F(LifecycleTest, FindsOnSelfChildrenAndParentsInHierarchyOrder) {
    GameObject* root = w.Make("root");
    GameObject* a = w.Make("a", root);
    GameObject* b = w.Make("b", root);
    // Made after b but placed under a, so it must still come before b in the results: hierarchy
    // order counts, not creation order.
    GameObject* a1 = w.Make("a1", a);
    auto* pa1 = a1->AddComponent<Probe>();
    auto* pb = b->AddComponent<Probe>();
    a->SetActive(false);
    // The probe on a1 comes first but lies under the inactive a, so the default search passes over
    // it.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pb);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), pa1);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{pa1, pb}));
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
    // The search upwards starts at the object itself, so both calls find what a1 already holds.
    EXPECT_EQ(a1->GetComponentInParent<Transform>(true), a1->transform());
    EXPECT_EQ(pa1->GetComponentInParent<Probe>(true), pa1);
    EXPECT_EQ(root->transform()->Find("a/a1"), a1->transform());
    EXPECT_EQ(root->transform()->Find("a/missing"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), b);
    EXPECT_EQ(GameObject::Find("a1"), nullptr);  // inactive objects are not found by name
}

TEST_F(LifecycleTest, SceneLoadReplacesAtFrameEndAndKeepsDontDestroyOnLoad) {
    int builds = 0;
    std::vector<std::string> loaded;
    // The first function says whether a scene name is known and the second fills the scene when it
    // is loaded.
    w.world().SetSceneSource({[](const std::string& n) { return n == "Next"; },
                              [&](const std::string&) {
                                  ++builds;
                                  GameObject::Create("fresh");
                                  return true;
                              }});
    w.world().sceneLoaded.Add([&](Scene* s) { loaded.push_back(s->name()); });
    GameObject* keep = w.Make("keep");
    DontDestroyOnLoad(keep);
    GameObject* gone = w.Make("gone");
    gone->AddComponent<Probe>();
    Ref<GameObject> keepRef(keep), goneRef(gone);
    Take();
    SceneManager::LoadScene("Next");
    // LoadScene only files the request, so the old scene's objects live until the frame ends.
    EXPECT_TRUE(goneRef);
    w.StepFrame();
    EXPECT_FALSE(goneRef);
    EXPECT_TRUE(keepRef);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Next"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Next");
    EXPECT_NE(GameObject::Find("fresh"), nullptr);
    EXPECT_EQ(Take().back(), "gone.OnDestroy");

    // A name the source rejects is reported as an error and leaves the current scene active.
    testing::ExpectError expected("Scene 'Nowhere' couldn't be loaded");
    SceneManager::LoadScene("Nowhere");
    w.StepFrame();
    EXPECT_TRUE(w.log().Contains("Scene 'Nowhere' couldn't be loaded"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Next");
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    GameObject* go = w.Make("thrower");
    auto* p = go->AddComponent<Probe>();
    testing::ExpectError expected("Exception in Update of 'thrower': boom");
    p->onUpdate = [](Probe*) { throw std::runtime_error("boom"); };
    w.StepFrame();
    EXPECT_TRUE(w.log().Contains("boom"));
    // The throwing object itself still gets LateUpdate, so the exception ended one callback and
    // not the frame.
    EXPECT_NE(std::find(log.begin(), log.end(), "thrower.LateUpdate"), log.end());
}

TEST_F(LifecycleTest, WorkPostedFromAnotherThreadRunsOnTheNextFrame) {
    int ran = 0;
    std::thread t([&] { MainThread::Post([&] { ++ran; }); });
    t.join();
    // After the join the post has been made, so a count of zero shows the work was queued and not
    // run on the posting thread.
    EXPECT_EQ(ran, 0);
    w.StepFrame();
    EXPECT_EQ(ran, 1);
}

// A thread that posts while worlds come and go reaches a live world or none, never one whose end
// has begun freeing it (the sanitizer builds see the difference).
TEST(MainThreadPostTest, PostsRacingTheEndOfTheirWorldReachALiveWorldOrNone) {
    testing::ErrorWatch quiet;  // posts between two worlds are dropped with an error line
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        while (!stop.load()) MainThread::Post([] {});
    });
    // Each round creates, steps and destroys a world, which gives the poster 200 chances to hit
    // the moment between two worlds.
    for (int i = 0; i < 200; ++i) {
        testing::TestWorld world;
        world.StepFrame();
    }
    // The poster uses stop by reference, so it must be ended and joined before this scope is left.
    stop.store(true);
    poster.join();
}

TEST_F(LifecycleTest, LayerOutsideRangeIsRefused) {
    GameObject* go = w.Make("g");
    // A valid value other than the default 0 shows that the refused call keeps the old layer
    // instead of resetting it.
    go->set_layer(5);
    testing::ExpectError expected("GameObject 'g': layer 32 is outside 0-31");
    go->set_layer(32);
    EXPECT_EQ(go->layer(), 5);
    EXPECT_TRUE(w.log().Contains("outside 0-31"));
}

// The scene-wide search sees what is live now: not inactive objects, not disabled behaviours,
// not destroyed ones; in creation order.
TEST_F(LifecycleTest, FindObjectsOfTypeListsOnlyLiveComponentsInCreationOrder) {
    GameObject* a = w.Make("a");
    GameObject* hidden = w.Make("hidden");
    GameObject* under = w.Make("under", hidden);
    GameObject* b = w.Make("b");
    GameObject* off = w.Make("off");
    GameObject* gone = w.Make("gone");
    for (GameObject* go : {a, under, b, off, gone}) go->AddComponent<Probe>()->quiet = true;
    hidden->SetActive(false);
    off->GetComponent<Probe>()->set_enabled(false);
    w.world().DestroyImmediate(gone);
    std::vector<std::string> names;
    for (Probe* p : FindObjectsOfType<Probe>()) names.push_back(p->name());
    // Three of the five probes drop out, each for its own reason: under has an inactive parent,
    // off is disabled and gone is destroyed.
    EXPECT_EQ(names, (Lines{"a", "b"}));
    EXPECT_EQ(FindObjectOfType<Probe>(), a->GetComponent<Probe>());
    a->SetActive(false);
    b->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
}

}  // namespace
}  // namespace engine
