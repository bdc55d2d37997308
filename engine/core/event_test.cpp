/*
 * Checks Event's delivery order, changes to the list during a raise, removal, and what happens
 * when a subscriber dies. The plain cases use Listener, which the event holds by address. The
 * EventLivenessTest cases use Subscriber scripts in a test world, which the event holds by object
 * id, and destroy them between or during raises.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void On(int v) { log->push_back(name + std::to_string(v)); }
};

TEST(Event, RaisesInSubscriptionOrderAndNoListenerIsNoOp) {
    Event<int> e;
    e.Raise(1);  // nothing listens
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Raise(7);
    EXPECT_EQ(log, (std::vector<std::string>{"a7", "b7"}));
}

TEST(Event, HandlerRemovingItselfAndAddingOthersDuringRaiseSeesTheSnapshot) {
    Event<> e;
    std::vector<std::string> log;
    EventToken self;
    // self is captured by reference because the token exists only once Add has returned; by the
    // time of the raise it is set.
    self = e.Add([&] {
        log.push_back("self");
        e.Remove(self);
        e.Add([&] { log.push_back("late"); });
    });
    e.Add([&] { log.push_back("second"); });
    e.Raise();
    // The first raise walks the list as it began, self then second. The handler's changes go into
    // a new list, second then late, which the next raise walks.
    EXPECT_EQ(log, (std::vector<std::string>{"self", "second"}));
    log.clear();
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"second", "late"}));
}

TEST(Event, ReentrantRaise) {
    Event<int> e;
    std::vector<int> seen;
    e.Add([&](int depth) {
        seen.push_back(depth);
        // Each call logs its depth before raising again, so the nested raises give 0, 1, 2, 3 and
        // stop.
        if (depth < 3) e.Raise(depth + 1);
    });
    e.Raise(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Event, RemoveByMethodTakesTheLastMatchAndAbsentIsHarmless) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    EXPECT_FALSE(e.Remove(&a, &Listener::On));
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Add(&a, &Listener::On);
    // The list is a, b, a. Taking the last match leaves a, b; taking the first would have logged
    // b1 before a1.
    EXPECT_TRUE(e.Remove(&a, &Listener::On));
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
    // A default token has id 0 and is refused before any search.
    EXPECT_FALSE(e.Remove(EventToken{}));
}

TEST(Event, RemoveOwnerDropsAllOfItsSubscriptions) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Add(&a, &Listener::On);
    // Listener is not an engine object, so &a is stored as a bare owner address, the same one the
    // bound method carries; RemoveOwner matches both.
    e.Add([&](int) { log.push_back("lambda-a"); }, &a);
    e.Add(&b, &Listener::On);
    e.RemoveOwner(&a);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b2"}));
    EXPECT_EQ(e.Count(), 1);
}

// A script that subscribes in Start and never unsubscribes, as game code that forgets to would.
class Subscriber : public Script {
public:
    Event<int>* event = nullptr;
    std::vector<std::string>* log = nullptr;
    // Runs when the world first steps the script, not in Make, so a script takes its place in the
    // list at the StepFrame call.
    void Start() override { event->Add(this, &Subscriber::On); }
    void On(int v) { log->push_back(name() + std::to_string(v)); }
};

class EventLivenessTest : public ::testing::Test {
protected:
    Subscriber* Make(const std::string& name) {
        auto* s = tw.MakeWith<Subscriber>(name);
        s->event = &event;
        s->log = &log;
        return s;
    }
    // Declared first and so destroyed last: event and log are already gone when the world goes,
    // and a Subscriber must not touch them while being torn down.
    testing::TestWorld tw;
    Event<int> event;
    std::vector<std::string> log;
};

TEST_F(EventLivenessTest, DestroyedScriptIsNeverCalledAndItsSubscriptionIsDropped) {
    Make("a");
    Subscriber* b = Make("b");
    Make("c");
    tw.StepFrame();
    ASSERT_EQ(event.Count(), 3);
    tw.world().Destroy(b->gameObject());
    tw.StepFrame();  // the object is freed at the end of this frame
    tw.StepFrame();
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1"}));
    EXPECT_EQ(event.Count(), 2);
    log.clear();
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "c2"}));
}

TEST_F(EventLivenessTest, HandlerOwnedByAScriptDiesWithIt) {
    Subscriber* owner = Make("owner");
    tw.StepFrame();
    auto held = std::make_shared<int>(0);
    // After held is reset, the handler's own copy is the only owner left, so watch expires exactly
    // when the event lets go of the handler.
    std::weak_ptr<int> watch = held;
    event.Add([this, held](int v) { log.push_back("owned" + std::to_string(v)); }, owner);
    held.reset();
    // Has no owner, so it is not tied to any object's life and still runs after the script is
    // gone.
    event.Add([this](int v) { log.push_back("free" + std::to_string(v)); });
    tw.world().DestroyImmediate(owner->gameObject());
    EXPECT_FALSE(watch.expired());  // still listed until a raise finds it dead
    event.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"free3"}));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(event.Count(), 1);
}

TEST_F(EventLivenessTest, SubscriberDestroyedOutrightByAnEarlierHandlerIsSkippedInTheSameRaise) {
    Subscriber* a = Make("a");
    Subscriber* b = Make("b");
    // Added before the first frame, so the order is this handler, a, b. Raise(4) destroys b here,
    // a logs a4, and the check before b's call skips it.
    event.Add([&](int) { tw.world().DestroyImmediate(b->gameObject()); }, a);
    tw.StepFrame();  // a and b subscribe behind the handler that destroys b
    event.Raise(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a4"}));
    // Left are this handler, owned by a, and a's own method.
    EXPECT_EQ(event.Count(), 2);
}

TEST_F(EventLivenessTest, RemovalByOwnerAndMethodStillWorksForLiveScripts) {
    Subscriber* a = Make("a");
    tw.StepFrame();
    event.Add([this](int) { log.push_back("lambda"); }, a);
    // Both subscriptions have a as owner, but the lambda carries no method key, so only the bound
    // method matches; RemoveOwner later takes the lambda by owner alone.
    EXPECT_TRUE(event.Remove(a, &Subscriber::On));
    event.Raise(5);
    EXPECT_EQ(log, (std::vector<std::string>{"lambda"}));
    event.RemoveOwner(a);
    EXPECT_FALSE(event.HasListeners());
}

}  // namespace
}  // namespace engine
