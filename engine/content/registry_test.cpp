/*
 * Tests name lookup, argument conversion, inherited operations and message sending on the shared
 * registry, then the same calls made through bindings and authored templates. RtBase and RtDerived
 * form the inheritance pair, while RtArgs records what each call delivered so that a test can
 * compare it. The three types register themselves during static initialisation, before a test body
 * runs.
 */
#include "engine/content/registry.h"

#include <gtest/gtest.h>

#include "engine/content/binding.h"
#include "engine/content/content.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace registry_test {
using namespace engine;

// Angry has the value 1, which is what the integer argument 1 must turn into when "Mood" is
// called.
enum class RtMood { Calm, Angry };

class RtBase : public Script {
    // The macro ends with a private label, so the public one after it is needed. With
    // RegisterOperations private, the requires test in Make would be false and the type would
    // register without operations, with no compile error.
    ENGINE_COMPONENT(RtBase)
public:
    static void RegisterOperations(Operations<RtBase>& ops) {
        // The operation name is independent of the method name. That lets base and derived class
        // answer "Ping" with different methods and count the calls separately.
        ops.Add("Ping", &RtBase::BasePing);
        ops.Add("Hit", &RtBase::Hit);
    }
    void BasePing() { ++basePings; }
    void Hit(int damage) { hits += damage; }
    int basePings = 0;
    int hits = 0;
};
ENGINE_REGISTER_COMPONENT(RtBase);

// Redefines "Ping" and inherits "Hit".
class RtDerived : public RtBase {
    ENGINE_COMPONENT(RtDerived)
public:
    // Hides the base's function of the same name, so this type's entry holds "Ping" alone. "Hit"
    // is found only when FindOperation goes on to the RtBase entry, whose type test also accepts
    // an RtDerived.
    static void RegisterOperations(Operations<RtDerived>& ops) {
        ops.Add("Ping", &RtDerived::OwnPing);
    }
    void OwnPing() { ++ownPings; }
    int ownPings = 0;
};
ENGINE_REGISTER_COMPONENT(RtDerived);

// Has a method for each argument kind the registry knows, each storing its value in a field of its
// own. Size covers the overload for const methods, and its result is dropped by the call.
class RtArgs : public Behaviour {
    ENGINE_COMPONENT(RtArgs)
public:
    static void RegisterOperations(Operations<RtArgs>& ops) {
        ops.Add("Ping", &RtArgs::Ping);
        ops.Add("Flag", &RtArgs::Flag);
        ops.Add("Count", &RtArgs::Count);
        ops.Add("Speed", &RtArgs::Speed);
        ops.Add("Label", &RtArgs::Label);
        ops.Add("Mood", &RtArgs::Mood);
        ops.Add("Target", &RtArgs::Target);
        ops.Add("Anchor", &RtArgs::Anchor);
        ops.Add("Size", &RtArgs::Size);
    }
    void Ping() { ++pings; }
    void Flag(bool v) { flag = v; }
    void Count(int v) { count = v; }
    void Speed(float v) { speed = v; }
    // The reference and const are stripped before the kind is chosen, so this registers as
    // "string". The converted copy lives until the call returns, which is long enough for the
    // assignment.
    void Label(const std::string& v) { label = v; }
    void Mood(RtMood v) { mood = v; }
    void Target(GameObject* v) { target = v; }
    void Anchor(Transform* v) { anchor = v; }
    int Size() const { return 3; }

    int pings = 0;
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    RtMood mood = RtMood::Calm;
    GameObject* target = nullptr;
    Transform* anchor = nullptr;
    std::vector<OperationBinding> _events;
    // The key must match "_events" in the template of the last test, or the authored bindings
    // would not reach this vector.
    void Reflect(Fields& f) override { f.Field("_events", _events); }
};
ENGINE_REGISTER_COMPONENT(RtArgs);

// The world is new for each test, but the registry is the single shared instance, so the tests
// only look things up in it and never add to it.
class RegistryTest : public ::testing::Test {
protected:
    engine::testing::TestWorld w;
    ComponentRegistry& registry = ComponentRegistry::Get();
};

TEST_F(RegistryTest, KnowsTypesByNameAndTheBuiltIns) {
    ASSERT_NE(registry.Find("RtArgs"), nullptr);
    EXPECT_TRUE(registry.Find("RtArgs")->create);
    EXPECT_EQ(registry.Find("Missing"), nullptr);
    // Known, but never added from content.
    ASSERT_NE(registry.Find("Transform"), nullptr);
    EXPECT_FALSE(registry.Find("Transform")->create);
    EXPECT_FALSE(registry.Find("Behaviour")->create);

    GameObject* go = w.Make("A");
    EXPECT_EQ(registry.TypeNameOf(go->transform()), "Transform");
    EXPECT_EQ(registry.TypeNameOf(go->AddComponent<RtDerived>()), "RtDerived");
    // Comparing the pointers shows that the lookup by C++ type and the lookup by name lead to the
    // same entry, not just to equal ones.
    EXPECT_EQ(registry.EntryOf(go->GetComponent<RtDerived>()), registry.Find("RtDerived"));
}

// The cases run in order on one component, so fields keep the values of earlier cases. The second
// "Target" case still proves something: a failed conversion would store nullptr over the earlier
// value.
TEST_F(RegistryTest, CallsOperationsWithEachKindOfArgument) {
    GameObject* go = w.Make("A");
    GameObject* other = w.Make("B");
    auto* a = go->AddComponent<RtArgs>();
    struct Case {
        const char* method;
        OpArg arg;
        const char* kind;
        std::function<bool()> done;
    };
    // With 2.9f, "Count" finds no int in the variant, takes the float and truncates it to 2.
    // "Speed" given the int 4 widens it to 4.0f.
    const Case cases[] = {
        {"Ping", {}, "none", [&] { return a->pings == 1; }},
        {"Flag", true, "bool", [&] { return a->flag; }},
        {"Count", 7, "int", [&] { return a->count == 7; }},
        {"Count", 2.9f, "int", [&] { return a->count == 2; }},
        {"Speed", 1.5f, "float", [&] { return a->speed == 1.5f; }},
        {"Speed", 4, "float", [&] { return a->speed == 4.f; }},
        {"Label", std::string("hi"), "string", [&] { return a->label == "hi"; }},
        {"Mood", 1, "int", [&] { return a->mood == RtMood::Angry; }},
        {"Target", static_cast<Object*>(other), "object", [&] { return a->target == other; }},
        // An object argument becomes what the operation takes.
        {"Anchor", static_cast<Object*>(other), "object",
         [&] { return a->anchor == other->transform(); }},
        {"Target", static_cast<Object*>(other->transform()), "object",
         [&] { return a->target == other; }},
        {"Size", {}, "none", [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const Operation* op = registry.FindOperation(a, c.method);
        // Must be an ASSERT, because the next line dereferences op.
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->argKind, c.kind);
        EXPECT_TRUE(registry.Invoke(a, c.method, c.arg));
        EXPECT_TRUE(c.done());
    }
    EXPECT_FALSE(registry.Invoke(a, "Nope"));
}

// "Hit" with 5 is missing from RtDerived's own entry and comes from RtBase, so hits becomes 5.
// "Ping" is in both entries, and the untouched basePings shows that just one of them was called.
TEST_F(RegistryTest, FindsInheritedOperationsAndPrefersTheOwnOne) {
    auto* d = w.MakeWith<RtDerived>("D");
    EXPECT_TRUE(registry.Invoke(d, "Hit", 5));
    EXPECT_EQ(d->hits, 5);
    EXPECT_TRUE(registry.Invoke(d, "Ping"));
    EXPECT_EQ(d->ownPings, 1);
    EXPECT_EQ(d->basePings, 0);
    // Built-in base operations reach any behaviour.
    EXPECT_TRUE(registry.Invoke(d, "set_enabled", false));
    EXPECT_FALSE(d->enabled());
}

TEST_F(RegistryTest, SendMessageReachesEveryComponentWithThatOperation) {
    GameObject* go = w.Make("A");
    auto* b = go->AddComponent<RtBase>();
    auto* d = go->AddComponent<RtDerived>();
    auto* a = go->AddComponent<RtArgs>();
    // Each component counts once, even RtDerived, for which two entries offer "Ping".
    EXPECT_EQ(registry.SendMessage(go, "Ping"), 3);
    EXPECT_EQ(b->basePings, 1);
    EXPECT_EQ(d->ownPings, 1);
    EXPECT_EQ(a->pings, 1);
    // RtArgs has no "Hit", so two components answer, and 2 damage on each adds up to 4.
    EXPECT_EQ(registry.SendMessage(go, "Hit", 2), 2);
    EXPECT_EQ(b->hits + d->hits, 4);
    EXPECT_EQ(registry.SendMessage(go, "Nobody"), 0);
    EXPECT_EQ(registry.SendMessage(nullptr, "Ping"), 0);
}

TEST_F(RegistryTest, BindingsCallByNameAndReportWhatTheyCannotCall) {
    GameObject* go = w.Make("Root");
    GameObject* child = w.Make("Child", go);
    auto* a = child->AddComponent<RtArgs>();

    // The target is the GameObject, not the component, yet the call has to arrive at the RtArgs on
    // it.
    OperationBinding onObject{child, "Count", 4, {}, false};
    EXPECT_TRUE(onObject.Invoke());
    EXPECT_EQ(a->count, 4);
    // No component type here registers "SetActive", so this call has to act on the object itself.
    OperationBinding setActive{child, "SetActive", false, {}, false};
    EXPECT_TRUE(setActive.Invoke());
    EXPECT_FALSE(child->activeSelf());

    engine::testing::ExpectError notFound("Operation \"Nope\" not found on '/Root/Child#RtArgs'");
    OperationBinding unknown{a, "Nope", {}, {}, false};
    EXPECT_FALSE(unknown.Invoke());
    EXPECT_TRUE(w.log().Contains("Operation \"Nope\" not found on '/Root/Child#RtArgs'"));
    engine::testing::ExpectError noTarget(
        "Operation \"Ping\" not called: the binding has no target");
    OperationBinding none{nullptr, "Ping", {}, {}, false};
    EXPECT_FALSE(none.Invoke());
    EXPECT_TRUE(w.log().Contains("Operation \"Ping\" not called: the binding has no target"));

    // A failing binding doesn't stop the list.
    OperationBinding ping{a, "Ping", {}, {}, false};
    // The failing binding comes first on purpose: pings reaches 2 only if both later entries still
    // run.
    InvokeAll({unknown, ping, ping});
    EXPECT_EQ(a->pings, 2);

    // Destroying the child ends the component too, so a must not be read after this point. Only
    // the binding, which has to notice the loss itself, is used from here on.
    DestroyImmediate(child);
    EXPECT_FALSE(ping.Invoke());
    EXPECT_TRUE(w.log().Contains("Operation \"Ping\" not called: its target was destroyed"));
}

// The template is authored as JSON with three bindings: an object reference as argument, a string
// sent to a named component, and a bool sent to a child. The bindings are run first on the
// instance and then on a copy of it.
TEST_F(RegistryTest, AuthoredBindingsWithObjectArgumentsAndCopies) {
    Content::AddTemplate("templates/rt.json", Json::parse(R"({"template": {
        "name": "R",
        "components": [{"type": "RtArgs", "fields": {"_events": [
            {"target": "/R", "method": "Anchor", "arg": {"ref": "./Pivot"}},
            {"target": "/R#RtArgs", "method": "Label", "arg": "set"},
            {"target": "./Pivot", "method": "SetActive", "arg": false}
        ]}}],
        "children": [{"name": "Pivot"}]}})"));
    GameObject* r = Content::Instantiate(TemplateRef{"templates/rt.json"});
    ASSERT_NE(r, nullptr);
    auto* a = r->GetComponent<RtArgs>();
    ASSERT_EQ(a->_events.size(), 3u);
    // An empty log before the first call shows that loading the bindings and their references
    // raised no complaint.
    EXPECT_TRUE(w.log().Lines().empty());
    InvokeAll(a->_events);
    // The third binding has already made Pivot inactive, so this also relies on Find returning
    // inactive children.
    Transform* pivot = r->transform()->Find("Pivot");
    EXPECT_EQ(a->anchor, pivot);
    EXPECT_EQ(a->label, "set");
    EXPECT_FALSE(pivot->gameObject()->activeSelf());

    // The copy's bindings call into the copy, the object argument included.
    GameObject* copy = Content::Instantiate(r);
    auto* b = copy->GetComponent<RtArgs>();
    ASSERT_EQ(b->_events.size(), 3u);
    // Switches off the copy's Pivot before it is passed as an argument, so the reference has to
    // work for an inactive object as well.
    b->_events[2].Invoke();
    b->_events[0].Invoke();
    EXPECT_EQ(b->anchor, copy->transform()->Find("Pivot"));
    // The original's anchor must still be its own Pivot after the copy's bindings have run.
    EXPECT_EQ(a->anchor, pivot);
}

}  // namespace registry_test
