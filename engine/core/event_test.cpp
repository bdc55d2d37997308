#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    self = e.Add([&] {
        log.push_back("self");
        e.Remove(self);
        e.Add([&] { log.push_back("late"); });
    });
    e.Add([&] { log.push_back("second"); });
    e.Raise();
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
    EXPECT_TRUE(e.Remove(&a, &Listener::On));
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
    EXPECT_FALSE(e.Remove(EventToken{}));
}

TEST(Event, RemoveOwnerDropsAllOfItsSubscriptions) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Add(&a, &Listener::On);
    e.Add([&](int) { log.push_back("lambda-a"); }, &a);
    e.Add(&b, &Listener::On);
    e.RemoveOwner(&a);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b2"}));
    EXPECT_EQ(e.Count(), 1);
}

}  // namespace
}  // namespace engine
