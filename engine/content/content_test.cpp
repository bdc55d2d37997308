/*
 * Loads JSON scenes and templates into live object trees, then clones them, writes them back and
 * feeds the loader faulty files. CtProbe has fields of many kinds and, on waking, notes what it
 * sees in the process-wide Awakes list, which tests clear before looking at a later load.
 * ContentTest points the content root at the testdata folder and gives each test its own world.
 * Tests that need special files write them into a TempContent and move the root there. The faults
 * are mostly a table of tiny documents, each with the one line that both a load and Content::Check
 * must give.
 */
#include "engine/content/content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/content/binding.h"
#include "engine/content/registry.h"
#include "engine/core/statics.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "engine/ui/rect_transform.h"

namespace content_test {
// The values are repeated by hand in the name table below, so a change here must be made there
// too.
enum class CtMode { Slow, Fast };
}  // namespace content_test

// Must be declared before CtProbe::Reflect uses a CtMode field, since a template can't be
// specialized after it has been instantiated. A specialization also can't be written inside
// content_test, which is why that namespace closes and opens again around it.
template <>
struct engine::EnumNames<content_test::CtMode> {
    static const EnumTable& Get() {
        // The strings are what JSON may hold for this type. One that isn't listed, such as "Warp"
        // in the bad cases, is an unknown value.
        static const EnumTable t{{{"Slow", 0}, {"Fast", 1}}};
        return t;
    }
};

namespace content_test {
using namespace engine;
namespace fs = std::filesystem;

// A copy of a probe's state at the moment it woke. Fields or references set later don't show here,
// which is what lets a test prove they were set in time. Awake fills it by position, so the member
// order matters.
struct AwakeSeen {
    std::string name;
    int count;
    bool target, peer, anchor;
};
std::vector<AwakeSeen>& Awakes() {
    static std::vector<AwakeSeen> v;
    return v;
}
// The list belongs to the process, not to a world, so entries from one test could otherwise be
// taken for those of the next.
ENGINE_STATIC_RESET([] { Awakes().clear(); });

// The component most fixtures are built from. Its field names and types are part of the JSON files
// and of the expected error lines, so renaming one means changing those as well.
class CtProbe : public Script {
    ENGINE_COMPONENT(CtProbe)
public:
    // A plain struct with its own Reflect, nested in the JSON as an object. Messages follow the
    // nesting, as in `_settings._names[1]`.
    struct Settings {
        int _depth = 0;
        std::vector<std::string> _names;
        void Reflect(Fields& f) {
            f.Field("_depth", _depth);
            f.Field("_names", _names);
        }
    };

    int _count = 0;
    float _speed = 0;
    std::string _label;
    bool _flag = false;
    Color _color;
    CtMode _mode = CtMode::Slow;
    Vector3 _offset{0, 0, 0};
    // The declared type steers the lookup of a path: this one takes the object itself, `_peer` the
    // first CtProbe on it and `_anchor` its transform.
    Ref<GameObject> _target;
    Ref<CtProbe> _peer;
    Ref<Transform> _anchor;
    // Typed by a base class, so a CtProbe and a CtOther both fit. On an object with both, the path
    // needs "#CtOther" to get past the first match, and a CtPlain is refused.
    Ref<Behaviour> _other;
    std::vector<Ref<GameObject>> _list;
    TemplateRef _spawn;
    Settings _settings;
    std::vector<OperationBinding> _onDone;

    // The strings are the JSON keys. A key that isn't listed here is an unknown field, so `pings`
    // can't be set from content.
    void Reflect(Fields& f) override {
        f.Field("_count", _count);
        f.Field("_speed", _speed);
        f.Field("_label", _label);
        f.Field("_flag", _flag);
        f.Field("_color", _color);
        f.Field("_mode", _mode);
        f.Field("_offset", _offset);
        f.Field("_target", _target);
        f.Field("_peer", _peer);
        f.Field("_anchor", _anchor);
        f.Field("_other", _other);
        f.Field("_list", _list);
        f.Field("_spawn", _spawn);
        f.Field("_settings", _settings);
        f.Field("_onDone", _onDone);
    }
    // The names a binding may give as its method. The argument each one takes follows from the
    // function's signature: an int for SetCount, a string for SetLabel, none for Ping. A binding
    // whose argument doesn't fit is a content error.
    static void RegisterOperations(Operations<CtProbe>& ops) {
        ops.Add("SetCount", &CtProbe::SetCount);
        ops.Add("SetLabel", &CtProbe::SetLabel);
        ops.Add("Ping", &CtProbe::Ping);
    }
    void SetCount(int n) { _count = n; }
    void SetLabel(const std::string& s) { _label = s; }
    void Ping() { ++pings; }
    int pings = 0;

    void Awake() override {
        // The references are reduced to whether they were set, so the entry stays usable after the
        // objects are gone.
        Awakes().push_back({name(), _count, bool(_target), bool(_peer), bool(_anchor)});
    }
};
ENGINE_REGISTER_COMPONENT(CtProbe);

// A second Behaviour beside CtProbe, for references that have to choose between two and for the
// "enabled" switch.
class CtOther : public Behaviour {
    ENGINE_COMPONENT(CtOther)
public:
    int _n = 0;
    void Reflect(Fields& f) override { f.Field("_n", _n); }
};
ENGINE_REGISTER_COMPONENT(CtOther);

// Derives from Component directly, not from Behaviour, so it can't be disabled and can't fill a
// Ref<Behaviour>. Two of the bad cases depend on that.
class CtPlain : public Component {
    ENGINE_COMPONENT(CtPlain)
};
ENGINE_REGISTER_COMPONENT(CtPlain);

std::string TestData() { return (fs::path(__FILE__).parent_path() / "testdata").string(); }

// Returns the texts rather than a count, so comparing with an empty list prints the offending
// lines when a test fails.
std::vector<std::string> Errors(const LogCapture& log) {
    std::vector<std::string> out;
    for (auto& l : log.Lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

// Looks through the roots of the active scene in the current world and takes the first of that
// name, or nullptr.
GameObject* Root(const std::string& name) {
    for (auto* r : SceneManager::GetActiveScene()->GetRootGameObjects())
        if (r->name() == name) return r;
    return nullptr;
}

// Passes a null `from` through as null, so At(Root("X"), "Y") gives nullptr when the root is
// missing. Inactive children are found too: several tests reach the inactive Child this way.
GameObject* At(GameObject* from, const std::string& path) {
    Transform* t = from ? from->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// A content folder of its own, named "content" so that messages read as they will in the game.
class TempContent {
public:
    TempContent() {
        // The process id keeps test processes running side by side apart, and the serial number
        // keeps apart several folders in one process: process 812 gets names ending in 812-1,
        // 812-2 and so on.
        base_ = fs::temp_directory_path() /
                ("bramble-content-" + std::to_string(::getpid()) + "-" + std::to_string(++serial_));
        // A process id can come round again, so a folder left by a run that died is cleared first.
        fs::remove_all(base_);
        fs::create_directories(root());
    }
    ~TempContent() {
        std::error_code ec;
        // A destructor must not throw, so a failed removal is ignored.
        fs::remove_all(base_, ec);
    }
    fs::path root() const { return base_ / "content"; }
    void Write(const std::string& rel, const std::string& text) const {
        // Opening a stream doesn't create folders, so they have to exist before the file is
        // written.
        fs::create_directories((root() / rel).parent_path());
        std::ofstream(root() / rel) << text;
    }

private:
    fs::path base_;
    static inline int serial_ = 0;
};

class ContentTest : public ::testing::Test {
protected:
    // The root is static and stays where the last test put it, so it is set again before each
    // test.
    void SetUp() override { Content::SetRoot(TestData()); }
    engine::testing::TestWorld w;
};

TEST_F(ContentTest, LoadsASceneWithEveryKindOfValue) {
    ASSERT_TRUE(Content::LoadSceneFile("scenes/main.json"));
    // A load can return true and still have logged errors, so the log is checked before any value.
    EXPECT_EQ(Errors(w.log()), std::vector<std::string>{});

    GameObject* manager = Root("Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->layer(), 4);
    EXPECT_EQ(manager->tag(), "GameController");
    EXPECT_TRUE(manager->activeInHierarchy());
    Transform* t = manager->transform();
    EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
    // Compared with a tolerance, since an angle read back from a rotation may be off by rounding.
    EXPECT_NEAR(t->localEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(Root("World")->layer(), 3);

    auto* p = manager->GetComponent<CtProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_count, 7);
    EXPECT_FLOAT_EQ(p->_speed, 1.5f);
    EXPECT_EQ(p->_label, "hello");
    EXPECT_TRUE(p->_flag);
    // The channels are bytes over 255, so a half-bright green is 128 / 255, about 0.502, and not
    // 0.5.
    EXPECT_EQ(p->_color, Color(1, 128 / 255.f, 0, 1));
    EXPECT_EQ(p->_mode, CtMode::Fast);
    EXPECT_EQ(p->_offset, Vector3(1, 0, -1));
    EXPECT_EQ(p->_spawn.path, "templates/man.json");
    EXPECT_EQ(p->_settings._depth, 3);
    EXPECT_EQ(p->_settings._names, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(manager->GetComponent<CtOther>()->enabled());

    GameObject* child = At(manager, "Child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->activeSelf());
    // The child is inactive, yet its reference is set: references are resolved for the whole tree,
    // not just for active objects.
    EXPECT_EQ(child->GetComponent<CtProbe>()->_target.get(), manager);

    // The cast succeeds just when the object was built with a RectTransform, which its "rect"
    // block asks for.
    auto* panel = dynamic_cast<RectTransform*>(At(Root("Canvas"), "Panel")->transform());
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->rect().width, 380.f);
    EXPECT_FLOAT_EQ(panel->rect().height, 760.f);
    EXPECT_EQ(panel->anchoredPosition(), Vector2(10, 20));
}

TEST_F(ContentTest, ReferencesByAbsoluteAndRelativePathAndByType) {
    ASSERT_TRUE(Content::LoadSceneFile("scenes/main.json"));
    GameObject* manager = Root("Manager");
    GameObject* child = At(manager, "Child");
    GameObject* spot = At(Root("World"), "Spot");
    auto* p = manager->GetComponent<CtProbe>();

    EXPECT_EQ(p->_target.get(), child);                             // "/Manager/Child"
    EXPECT_EQ(p->_peer.get(), child->GetComponent<CtProbe>());      // "./Child", by field type
    EXPECT_EQ(p->_anchor.get(), spot->transform());                 // a Ref<Transform>
    EXPECT_EQ(p->_other.get(), child->GetComponent<CtOther>());     // "#CtOther" over the probe
    // The null in the middle keeps its place in the list. Were it dropped, the entry after it
    // would move from index 2 to 1.
    ASSERT_EQ(p->_list.size(), 3u);
    EXPECT_EQ(p->_list[0].get(), Root("World"));
    EXPECT_EQ(p->_list[1].get(), nullptr);
    EXPECT_EQ(p->_list[2].get(), spot);                             // "../World/Spot"

    // Into a nested template instance by the name the scene gives it, and inside the instance by
    // the template's own names.
    GameObject* bob = Root("Bob");
    ASSERT_NE(bob, nullptr);
    GameObject* hat = At(bob, "Head/Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(spot->GetComponent<CtProbe>()->_target.get(), hat);
    auto* bobProbe = bob->GetComponent<CtProbe>();
    EXPECT_EQ(bobProbe->_target.get(), At(bob, "Head"));
    EXPECT_EQ(bobProbe->_peer.get(), hat->GetComponent<CtProbe>());
    // Both references of the hat come back to the hat. A path in a template starts at that
    // template's own root, even when the instance sits deep inside another template's tree.
    EXPECT_EQ(hat->GetComponent<CtProbe>()->_target.get(), hat);
    EXPECT_EQ(hat->GetComponent<CtProbe>()->_peer.get(), hat->GetComponent<CtProbe>());
}

TEST_F(ContentTest, NestedTemplateTakesItsOverrides) {
    ASSERT_TRUE(Content::LoadSceneFile("scenes/main.json"));
    GameObject* bob = Root("Bob");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->transform()->localPosition(), Vector3(5, 0, 0));
    // An instance can override name, transform and active state but no component fields, so the
    // counts 2 and 3 are the templates' own.
    EXPECT_EQ(bob->GetComponent<CtProbe>()->_count, 2);
    GameObject* hat = At(bob, "Head/Hat");
    EXPECT_NEAR(hat->transform()->localPosition().y, 0.2f, 1e-6f);
    EXPECT_EQ(hat->GetComponent<CtProbe>()->_count, 3);
}

TEST_F(ContentTest, AwakeRunsAfterEveryFieldAndReferenceIsSet) {
    ASSERT_TRUE(Content::LoadSceneFile("scenes/main.json"));
    const AwakeSeen* manager = nullptr;
    for (auto& a : Awakes())
        if (a.name == "Manager") manager = &a;
    ASSERT_NE(manager, nullptr);
    // Had Awake run before the fields were applied, this would be the default 0.
    EXPECT_EQ(manager->count, 7);
    // The anchor is on a root built after this one.
    EXPECT_TRUE(manager->target && manager->peer && manager->anchor);
    // Child has a probe but is inactive, so it must be missing from the list.
    for (auto& a : Awakes()) EXPECT_NE(a.name, "Child") << "an inactive object woke";

    // A template authored inactive wakes when it is activated, fully set up.
    Awakes().clear();
    GameObject* sleeper = Content::Instantiate(TemplateRef{"templates/sleeper.json"});
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->activeSelf());
    // An inactive root must not wake during the load. SetActive below wakes it at once, without a
    // frame being stepped.
    EXPECT_TRUE(Awakes().empty());
    sleeper->SetActive(true);
    ASSERT_EQ(Awakes().size(), 1u);
    EXPECT_EQ(Awakes()[0].count, 9);
    EXPECT_TRUE(Awakes()[0].target);
}

TEST_F(ContentTest, BindingsLoadedFromContentCallTheirTargets) {
    ASSERT_TRUE(Content::LoadSceneFile("scenes/main.json"));
    GameObject* manager = Root("Manager");
    auto* p = manager->GetComponent<CtProbe>();
    ASSERT_EQ(p->_onDone.size(), 2u);
    // Runs both bindings in the list: one sets the count on Spot, the other activates Child.
    InvokeAll(p->_onDone);
    EXPECT_EQ(At(Root("World"), "Spot")->GetComponent<CtProbe>()->_count, 42);
    // None of CtProbe's own operations activates an object, so this shows that a binding can reach
    // beyond them.
    EXPECT_TRUE(At(manager, "Child")->activeSelf());
    EXPECT_EQ(Errors(w.log()), std::vector<std::string>{});
}

TEST_F(ContentTest, EachTemplateInstanceReferencesItsOwnCopy) {
    GameObject* holder = w.Make("Holder");
    const TemplateRef man{"templates/man.json"};
    GameObject* a = Content::Instantiate(man, holder->transform());
    GameObject* b = engine::Instantiate(man, holder->transform());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Errors(w.log()), std::vector<std::string>{});
    EXPECT_EQ(a->name(), "Man(Clone)");
    EXPECT_EQ(a->transform()->parent(), holder->transform());
    EXPECT_EQ(a->transform()->localPosition(), Vector3(0, 0, 1));
    // The same pointer twice means the file was parsed once and kept. Instances share that
    // document but no objects, as the loop below checks.
    EXPECT_EQ(Content::LoadTemplate("templates/man.json"), Content::LoadTemplate("templates/man.json"));

    for (GameObject* copy : {a, b}) {
        auto* probe = copy->GetComponent<CtProbe>();
        GameObject* hat = At(copy, "Head/Hat");
        ASSERT_NE(hat, nullptr);
        EXPECT_EQ(probe->_target.get(), At(copy, "Head"));
        EXPECT_EQ(probe->_peer.get(), hat->GetComponent<CtProbe>());
        EXPECT_EQ(probe->_anchor.get(), At(copy, "Head")->transform());
        EXPECT_EQ(hat->GetComponent<CtProbe>()->_target.get(), hat);
    }
    // Runs the bindings of `a` alone. If both copies' bindings led to the same hat, the label of
    // `b` would change as well.
    InvokeAll(a->GetComponent<CtProbe>()->_onDone);
    EXPECT_EQ(At(a, "Head/Hat")->GetComponent<CtProbe>()->_label, "worn");
    EXPECT_EQ(At(b, "Head/Hat")->GetComponent<CtProbe>()->_label, "");
}

TEST_F(ContentTest, CloneOfALiveTreeRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* outside = w.Make("Outside");
    GameObject* holder = w.Make("Holder");
    // Moves the parent off the origin so that local and world placement differ: `a` is at (0, 0,
    // 1) locally and (10, 0, 1) in the world. The copy has no parent and must be at (10, 0, 1).
    holder->transform()->set_position({10, 0, 0});
    GameObject* a = Content::Instantiate(TemplateRef{"templates/man.json"}, holder->transform());
    auto* probe = a->GetComponent<CtProbe>();
    // These values are changed on the live object, so finding them in the copy shows it was made
    // from the object and not from the template file.
    probe->_count = 11;
    // One reference out of the tree and one into it: the copy must keep the first and turn the
    // second towards its own Head.
    probe->_list = {outside, At(a, "Head")};
    probe->_other = outside->AddComponent<CtOther>();
    At(a, "Head/Hat")->SetActive(false);
    // Drops the entries of the original, so that the first one left is from the copy.
    Awakes().clear();

    GameObject* copy = Content::Instantiate(a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Errors(w.log()), std::vector<std::string>{});
    // The suffix is added to the original's current name, which already has one.
    EXPECT_EQ(copy->name(), "Man(Clone)(Clone)");
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_EQ(copy->transform()->position(), a->transform()->position());

    auto* c = copy->GetComponent<CtProbe>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->_count, 11);
    EXPECT_EQ(c->_target.get(), At(copy, "Head"));
    EXPECT_EQ(c->_peer.get(), At(copy, "Head/Hat")->GetComponent<CtProbe>());
    ASSERT_EQ(c->_list.size(), 2u);
    EXPECT_EQ(c->_list[0].get(), outside);
    EXPECT_EQ(c->_list[1].get(), At(copy, "Head"));
    EXPECT_EQ(c->_other.get(), outside->GetComponent<CtOther>());
    ASSERT_EQ(c->_onDone.size(), 1u);
    // Targets inside bindings are references too and are moved over like fields. Otherwise the
    // copy would put the label on the original's hat.
    EXPECT_EQ(c->_onDone[0].target.get(), At(copy, "Head/Hat"));
    EXPECT_FALSE(At(copy, "Head/Hat")->activeSelf());
    ASSERT_FALSE(Awakes().empty());
    EXPECT_EQ(Awakes()[0].count, 11);

    // Copying a component copies its object and hands back the copy's component.
    CtProbe* again = engine::Instantiate(probe, holder->transform());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, probe);
    EXPECT_EQ(again->gameObject()->transform()->parent(), holder->transform());
    // The whole tree was copied along with the component, so its reference leads into the new
    // tree.
    EXPECT_EQ(again->_target.get(), At(again->gameObject(), "Head"));
}

TEST_F(ContentTest, LiveTreeWrittenAsATemplateLoadsBack) {
    GameObject* a = Content::Instantiate(TemplateRef{"templates/man.json"});
    // Differs from what the template file gives, so the label found at the end can have come just
    // from the live tree.
    a->GetComponent<CtProbe>()->_label = "saved";
    // No file is written: the document goes into the template cache, and Instantiate finds it
    // there under this path.
    Content::AddTemplate("templates/saved.json", Content::ToTemplate(a));
    GameObject* b = Content::Instantiate(TemplateRef{"templates/saved.json"});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Errors(w.log()), std::vector<std::string>{});
    auto* probe = b->GetComponent<CtProbe>();
    EXPECT_EQ(probe->_label, "saved");
    EXPECT_EQ(probe->_target.get(), At(b, "Head"));
    EXPECT_EQ(probe->_peer.get(), At(b, "Head/Hat")->GetComponent<CtProbe>());
}

TEST_F(ContentTest, WorldLoadSceneReadsTheSceneFolder) {
    Content::InstallSceneSource();
    // The request is followed by a frame before the result is looked at, here and for the failing
    // load below.
    w.world().LoadScene("main");
    w.StepFrame();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "main");
    EXPECT_NE(Root("Manager"), nullptr);
    EXPECT_TRUE(Content::HasScene("main"));
    EXPECT_FALSE(Content::HasScene("nowhere"));
    engine::testing::ExpectError expected("Scene 'nowhere' couldn't be loaded");
    w.world().LoadScene("nowhere");
    w.StepFrame();
    EXPECT_TRUE(w.log().Contains("Scene 'nowhere' couldn't be loaded"));
    // A scene that can't be loaded leaves the current one in place.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "main");
}

TEST_F(ContentTest, FieldsThatAreFineStillApplyNextToABadOne) {
    TempContent dir;
    // Three faults (a layer name, a colour and a component type) stand among good values. One of
    // those comes after the bad component, so stopping there would lose it.
    dir.Write("scenes/s.json", R"({"objects": [{"name": "Root", "layer": "Lava", "tag": "Keep",
        "components": [{"type": "CtProbe", "fields": {"_count": 5, "_color": 1, "_label": "ok"}},
                       {"type": "Nope"}, {"type": "CtOther", "fields": {"_n": 2}}]}]})");
    Content::SetRoot(dir.root().string());
    engine::testing::ExpectError lava("/Root layer: unknown layer name \"Lava\"");
    engine::testing::ExpectError colour("/Root [CtProbe]._color: expected a colour");
    engine::testing::ExpectError nope("/Root [Nope]: unknown component type");
    // Returns true in spite of the errors: false is kept for a file that couldn't be read at all.
    ASSERT_TRUE(Content::LoadSceneFile("scenes/s.json"));
    // One line for each fault, so none of them causes follow-up errors.
    EXPECT_EQ(Errors(w.log()).size(), 3u);
    GameObject* root = Root("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "Keep");
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_EQ(root->GetComponent<CtProbe>()->_count, 5);
    EXPECT_EQ(root->GetComponent<CtProbe>()->_label, "ok");
    EXPECT_EQ(root->GetComponent<CtOther>()->_n, 2);
}

// One bad thing per case, and the single error line it must give.
struct BadCase {
    const char* what;
    // Content path to file text. It is empty for the missing-file case, where a folder check would
    // have nothing to read and is skipped.
    std::map<std::string, std::string> files;
    const char* load;  // "scenes/..." loads a scene, "templates/..." instantiates
    const char* line;  // the whole line, or its start when it ends with "..."
    // False for the file that has "objects" but no "template": it fails when loaded as a template,
    // while a folder check has no reason to read it as one.
    bool checkSeesIt = true;  // a folder check reads it the same way
};

// A document here must hold exactly one fault, since the test accepts a single error line. Some
// lines need working out. `{"objects": [` is 13 characters long, so the parser fails at column 14.
// From the root T, ".." is the file's top, so "../Sibling" is merely not found, while
// "../../Outside" leaves the file. A nested instance without a name shows as "?" in the path, and
// list positions count from 0.
const BadCase kBadCases[] = {
    {"unknown component type",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "components": [{"type": "Nope"}]}]})"}},
     "scenes/s.json", "content/scenes/s.json: /Root [Nope]: unknown component type"},
    {"unknown field",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "children": [{"name": "A",
         "components": [{"type": "CtProbe", "fields": {"_cuont": 1}}]}]}]})"}},
     "scenes/s.json", "content/scenes/s.json: /Root/A [CtProbe]._cuont: unknown field"},
    {"wrong value type",
     {{"scenes/s.json", R"({"objects": [{"name": "Root",
         "components": [{"type": "CtProbe", "fields": {"_color": 5}}]}]})"}},
     "scenes/s.json",
     R"(content/scenes/s.json: /Root [CtProbe]._color: expected a colour [r, g, b, a] or "#rrggbb[aa]", got 5)"},
    {"wrong type deep in a list",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "components": [{"type": "CtProbe",
         "fields": {"_settings": {"_names": ["a", 1]}}}]}]})"}},
     "scenes/s.json",
     "content/scenes/s.json: /Root [CtProbe]._settings._names[1]: expected a string, got 1"},
    {"string for an integer",
     {{"scenes/s.json", R"({"objects": [{"name": "Root",
         "components": [{"type": "CtProbe", "fields": {"_count": "seven"}}]}]})"}},
     "scenes/s.json",
     R"(content/scenes/s.json: /Root [CtProbe]._count: expected an integer, got "seven")"},
    {"unknown enumeration value",
     {{"scenes/s.json", R"({"objects": [{"name": "Root",
         "components": [{"type": "CtProbe", "fields": {"_mode": "Warp"}}]}]})"}},
     "scenes/s.json", R"(content/scenes/s.json: /Root [CtProbe]._mode: unknown value "Warp")"},
    {"dangling absolute reference",
     {{"scenes/s.json", R"({"objects": [{"name": "Root",
         "components": [{"type": "CtProbe", "fields": {"_target": "/Root/Missing"}}]}]})"}},
     "scenes/s.json",
     R"(content/scenes/s.json: /Root [CtProbe]._target: no object at "/Root/Missing")"},
    {"relative reference out of the file",
     {{"templates/t.json", R"({"template": {"name": "T",
         "components": [{"type": "CtProbe", "fields": {"_target": "../../Outside"}}]}})"}},
     "templates/t.json",
     R"(content/templates/t.json: /T [CtProbe]._target: "../../Outside" leads out of the file)"},
    {"relative reference to a missing sibling",
     {{"templates/t.json", R"({"template": {"name": "T",
         "components": [{"type": "CtProbe", "fields": {"_target": "../Sibling"}}]}})"}},
     "templates/t.json",
     R"(content/templates/t.json: /T [CtProbe]._target: no object at "../Sibling")"},
    {"no component of the wanted type there",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "children": [{"name": "B"}],
         "components": [{"type": "CtProbe", "fields": {"_peer": "./B"}}]}]})"}},
     "scenes/s.json", R"(content/scenes/s.json: /Root [CtProbe]._peer: no CtProbe on "./B")"},
    {"unknown type after #",
     {{"scenes/s.json", R"({"objects": [{"name": "Root",
         "components": [{"type": "CtProbe", "fields": {"_other": "/Root#Nope"}}]}]})"}},
     "scenes/s.json",
     R"(content/scenes/s.json: /Root [CtProbe]._other: unknown component type "Nope" in "/Root#Nope")"},
    {"reference of the wrong kind",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "components": [{"type": "CtPlain"},
         {"type": "CtProbe", "fields": {"_other": "/Root#CtPlain"}}]}]})"}},
     "scenes/s.json",
     R"(content/scenes/s.json: /Root [CtProbe]._other: "/Root#CtPlain" is a CtPlain, the field wants a Behaviour)"},
    {"malformed JSON",
     {{"scenes/s.json", R"({"objects": [)"}},
     "scenes/s.json", "content/scenes/s.json: malformed JSON: parse error at line 1, column 14..."},
    {"missing scene file", {}, "scenes/none.json", "content/scenes/none.json: no such file"},
    {"missing nested template",
     {{"scenes/s.json", R"({"objects": [{"name": "Root",
         "children": [{"template": "templates/gone.json", "name": "G"}]}]})"}},
     "scenes/s.json",
     "content/scenes/s.json: /Root/G template: content/templates/gone.json: no such file"},
    {"missing template in a field",
     {{"scenes/s.json", R"({"objects": [{"name": "Root",
         "components": [{"type": "CtProbe", "fields": {"_spawn": "templates/nothing.json"}}]}]})"}},
     "scenes/s.json",
     R"(content/scenes/s.json: /Root [CtProbe]._spawn: no template file "templates/nothing.json")"},
    {"template nesting itself",
     {{"templates/loop.json",
       R"({"template": {"name": "L", "children": [{"template": "templates/loop.json"}]}})"}},
     "templates/loop.json",
     R"(content/templates/loop.json: /L/? template: "templates/loop.json" nests itself)"},
    {"not a template file",
     {{"templates/t.json", R"({"objects": []})"}},
     "templates/t.json",
     R"(content/templates/t.json: not a template file (it needs a "template" object))", false},
    {"unknown layer name",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "layer": "Lava"}]})"}},
     "scenes/s.json", R"(content/scenes/s.json: /Root layer: unknown layer name "Lava")"},
    {"layer out of range",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "layer": 40}]})"}},
     "scenes/s.json", "content/scenes/s.json: /Root layer: 40 is outside 0-31"},
    {"unknown object key",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "colour": 1}]})"}},
     "scenes/s.json", R"(content/scenes/s.json: /Root: unknown key "colour")"},
    {"transform given as a component",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "components": [{"type": "Transform"}]}]})"}},
     "scenes/s.json",
     R"(content/scenes/s.json: /Root [Transform]: the transform is authored in the object's "transform" block)"},
    {"bad transform value",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "transform": {"position": [1, 2]}}]})"}},
     "scenes/s.json",
     "content/scenes/s.json: /Root [Transform].position: expected [x, y, z], got [1,2]"},
    {"component without a type",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "components": [{"fields": {}}]}]})"}},
     "scenes/s.json",
     R"(content/scenes/s.json: /Root components: a component needs a "type" string)"},
    {"enabled on a plain component",
     {{"scenes/s.json", R"({"objects": [{"name": "Root",
         "components": [{"type": "CtPlain", "enabled": false}]}]})"}},
     "scenes/s.json",
     "content/scenes/s.json: /Root [CtPlain] enabled: only behaviours can be disabled"},
    {"binding to an unknown operation",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "components": [{"type": "CtProbe",
         "fields": {"_onDone": [{"target": "/Root", "method": "Nope"}]}}]}]})"}},
     "scenes/s.json",
     R"(content/scenes/s.json: /Root [CtProbe]._onDone[0].method: '/Root' has no operation "Nope")"},
    {"binding argument of the wrong kind",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "components": [{"type": "CtProbe",
         "fields": {"_onDone": [{"target": "/Root#CtProbe", "method": "SetCount", "arg": "x"}]}}]}]})"}},
     "scenes/s.json",
     R"(content/scenes/s.json: /Root [CtProbe]._onDone[0].method: "SetCount" takes int, got string)"},
    {"binding argument to an operation taking none",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "components": [{"type": "CtProbe",
         "fields": {"_onDone": [{"target": "/Root", "method": "Ping", "arg": 1}]}}]}]})"}},
     "scenes/s.json",
     R"(content/scenes/s.json: /Root [CtProbe]._onDone[0].method: "Ping" takes no argument)"},
    {"binding without a target",
     {{"scenes/s.json", R"({"objects": [{"name": "Root", "components": [{"type": "CtProbe",
         "fields": {"_onDone": [{"method": "Ping"}]}}]}]})"}},
     "scenes/s.json", "content/scenes/s.json: /Root [CtProbe]._onDone[0].method: no target"},
};

// A `want` ending in "..." matches any line that starts with the text before the dots: "a: b..."
// accepts "a: bcd". Anything else must be equal, and so must a bare "...", which would otherwise
// match everything.
bool LineMatches(const std::string& got, const std::string& want) {
    // rfind with position 0 tries the very start alone, which makes it a starts-with test.
    if (want.size() > 3 && want.compare(want.size() - 3, 3, "...") == 0)
        return got.rfind(want.substr(0, want.size() - 3), 0) == 0;
    return got == want;
}

TEST_F(ContentTest, BadContentGivesOneLineNamingFilePathAndField) {
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(c.what);
        // A world for each case, so its log holds the errors of this case and no others.
        engine::testing::TestWorld fresh;
        TempContent dir;
        for (auto& [path, text] : c.files) dir.Write(path, text);
        Content::SetRoot(dir.root().string());
        const std::string line = c.line;
        // Takes the text without the dots, which are a mark for LineMatches and never part of a
        // logged line.
        engine::testing::ExpectError expected(
            line.ends_with("...") ? line.substr(0, line.size() - 3) : line);
        const std::string load = c.load;
        // The start of the path picks the loader. The results are dropped because they differ
        // between cases: some faults stop the load, others leave a usable tree.
        if (load.rfind("scenes/", 0) == 0)
            Content::LoadSceneFile(load);
        else
            Content::Instantiate(TemplateRef{load});
        auto errors = Errors(fresh.log());
        // A failed ASSERT leaves the whole test, so the cases after it don't run. The trace above
        // names the one that failed.
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_TRUE(LineMatches(errors[0], c.line)) << errors[0];
        // Content::Check finds the same problem without logging anything.
        if (c.checkSeesIt && !c.files.empty()) {
            // Empties the log of the load's own error, so anything found in it afterwards would
            // have come from Check.
            fresh.log().Clear();
            auto problems = Content::Check(dir.root().string());
            EXPECT_TRUE(Errors(fresh.log()).empty());
            // One match among the problems is enough here. The exact number is tested for a whole
            // folder below.
            bool found = false;
            for (auto& p : problems) found = found || LineMatches(p, c.line);
            EXPECT_TRUE(found) << ::testing::PrintToString(problems);
        }
    }
}

TEST_F(ContentTest, CheckReportsEveryProblemOfAFolderInAScratchWorld) {
    TempContent dir;
    dir.Write("scenes/good.json", R"({"scene": "Good", "objects": [{"name": "A"}]})");
    dir.Write("scenes/bad.json", R"({"scene": "Bad", "objects": [{"name": "A", "layer": 99,
        "components": [{"type": "Nope"}]}]})");
    dir.Write("templates/broken.json", R"({"template": {"name": )");
    dir.Write("levels/one.json", R"({"speed": 3})");
    dir.Write("levels/two.json", R"({"speed": "fast"})");
    dir.Write("notes.txt", "not content");
    // Called for scene files as well as for the levels, hence the test on the path. It takes
    // `display` for the message because that has the folder's name in front, like the built-in
    // errors.
    int id = Content::AddFileCheck([](const std::string& path, const std::string& display,
                                      const Json& doc, std::vector<std::string>& out) {
        if (path.rfind("levels/", 0) == 0 && !doc["speed"].is_number())
            out.push_back(display + ": speed must be a number");
    });
    GameObject* mine = w.Make("Mine");
    // Taken before the check and compared after it, to show that the scratch world's objects never
    // end up in this one.
    const size_t objectsBefore = w.world().objectCount();

    auto problems = Content::Check(dir.root().string());
    // Checks are kept outside any world, so one left in place would also run in later calls and
    // tests.
    Content::RemoveFileCheck(id);
    ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
    // Problems come ordered by path (levels, scenes, templates), and within bad.json the layer
    // comes before the components.
    EXPECT_EQ(problems[0], "content/levels/two.json: speed must be a number");
    EXPECT_EQ(problems[1], "content/scenes/bad.json: /A layer: 99 is outside 0-31");
    EXPECT_EQ(problems[2], "content/scenes/bad.json: /A [Nope]: unknown component type");
    EXPECT_TRUE(LineMatches(problems[3], "content/templates/broken.json: malformed JSON..."));
    EXPECT_TRUE(Errors(w.log()).empty());
    // Check makes another world current while it works and must put this one back.
    EXPECT_EQ(World::Current(), &w.world());
    EXPECT_EQ(w.world().objectCount(), objectsBefore);
    EXPECT_EQ(Root("Mine"), mine);

    // One fewer than above: with the file check gone, levels/two.json just has to parse, and it
    // does.
    EXPECT_EQ(Content::CheckAndReport(dir.root().string()), 3);
    // The shared fixtures must stay free of faults, so a bad file added to testdata fails here.
    EXPECT_EQ(Content::CheckAndReport(TestData()), 0);
}

}  // namespace content_test
