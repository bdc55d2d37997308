/*
 * Checks how clip curves find and drive their targets, from the property name in a curve to the
 * value on a component. The first test plays a generated one-clip controller through a real
 * animator and reads back what the curve wrote. The second calls Resolve directly and compares the
 * reason it gives for each curve it refuses. The third exercises the name parser alone, without a
 * world or objects.
 */
#include "engine/anim/animated_property.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// A component with reflected fields of several kinds; only floats can be animated.
class Gauge : public Behaviour {
    ENGINE_COMPONENT(Gauge)
public:
    // Driven by the "reflected float" case, which starts it at the same 0 as its curve.
    float _fill = 0.f;
    float _other = 7.f;
    // An int on purpose: the resolving test expects a curve on it to be refused with "has no float
    // field".
    int _count = 0;
    // Curves name these fields by the strings given here, so a renamed string breaks the cases
    // below even if the member keeps its name.
    void Reflect(Fields& f) override {
        f.Field("_count", _count);
        f.Field("_fill", _fill);
        f.Field("_other", _other);
    }
};
ENGINE_REGISTER_COMPONENT(Gauge);

// Each case: a curve from 0 to 1 over one second on an object "Part" below the animator, and
// what the animated value reads at half time (0.5 expected).
struct PropertyCase {
    const char* what;
    const char* curve;  // the curve's fields besides "path" and "keys"
    // May be null when the rect transform that "Part" is created with is all the case needs.
    std::function<void(GameObject*)> build;
    std::function<float(GameObject*)> read;
};

// Start values other than 0 matter less than they seem: the curve overwrites the channel, so both
// readings depend on the keys alone.
const PropertyCase kCases[] = {
    {"graphic alpha", R"("property": "color.a")",
     [](GameObject* go) { go->AddComponent<Image>()->set_color({1, 0, 0, 1}); },
     [](GameObject* go) { return go->GetComponent<Image>()->color().a; }},
    {"graphic green", R"("property": "color.g")",
     [](GameObject* go) { go->AddComponent<Image>(); },
     [](GameObject* go) { return go->GetComponent<Image>()->color().g; }},
    {"3D text colour", R"("property": "color.b")",
     [](GameObject* go) { go->AddComponent<TextMesh>(); },
     [](GameObject* go) { return go->GetComponent<TextMesh>()->color().b; }},
    {"material colour of slot 1", R"("property": "material.color.r", "materialIndex": 1)",
     [](GameObject* go) { go->AddComponent<MeshRenderer>()->set_materials({Material(), Material()}); },
     [](GameObject* go) { return go->GetComponent<MeshRenderer>()->materials()[1].color.r; }},
    {"canvas group alpha", R"("property": "alpha")",
     [](GameObject* go) { go->AddComponent<CanvasGroup>(); },
     [](GameObject* go) { return go->GetComponent<CanvasGroup>()->alpha(); }},
    {"anchored position", R"("property": "anchoredPosition.y")", nullptr,
     [](GameObject* go) { return static_cast<RectTransform*>(go->transform())->anchoredPosition().y; }},
    {"size", R"("property": "sizeDelta.x")", nullptr,
     [](GameObject* go) { return static_cast<RectTransform*>(go->transform())->sizeDelta().x; }},
    {"local scale", R"("property": "localScale.z")", nullptr,
     [](GameObject* go) { return go->transform()->localScale().z; }},
    {"reflected float", R"("component": "Gauge", "property": "_fill")",
     [](GameObject* go) { go->AddComponent<Gauge>(); },
     [](GameObject* go) { return go->GetComponent<Gauge>()->_fill; }},
};

TEST(AnimatedPropertyTest, EveryKindOfPropertyFollowsItsCurve) {
    for (const PropertyCase& c : kCases) {
        SCOPED_TRACE(c.what);
        testing::TestWorld tw{0.25};
        GameObject* root = GameObject::CreateWithRect("Root");
        GameObject* part = GameObject::CreateWithRect("Part", root->transform());
        // The component has to exist before the controller is set, because curves are resolved
        // when the state is entered and one without a target is left out. The null test is needed
        // since calling an empty std::function throws.
        if (c.build) c.build(part);
        auto* anim = root->AddComponent<Animator>();
        std::string json = std::string(R"({ "clips": [ { "name": "c", "curves": [ { "path": "Part", )") +
                           c.curve + R"(, "interpolation": "Linear", "keys": [ { "time": 0, "value": 0 },
                           { "time": 1, "value": 1 } ] } ] } ], "states": [ { "name": "S", "clip": "c" } ] })";
        std::string error;
        auto controller = AnimatorController::FromJson(Json::parse(json), &error);
        // A fatal assertion returns from the whole test, so a controller that fails to load also
        // ends the cases after it.
        ASSERT_TRUE(controller) << error;
        anim->set_runtimeAnimatorController(controller);
        // Two frames of 0.25 s put the state at 0.5 s, where the linear curve from 0 to 1 reads
        // 0.5.
        tw.StepFrames(2);
        EXPECT_NEAR(c.read(part), 0.5f, 1e-5f);
        // Six frames make 1.5 s, past the last key at 1 s. The value must hold at 1; a wrapped
        // time would read 0.5 again.
        tw.StepFrames(4);
        EXPECT_NEAR(c.read(part), 1.f, 1e-5f);
    }
}

TEST(AnimatedPropertyTest, ResolvingSaysWhatIsMissing) {
    testing::TestWorld tw;
    GameObject* root = GameObject::Create("Root");
    GameObject* part = GameObject::Create("Part", root->transform());
    part->AddComponent<Gauge>();
    part->AddComponent<MeshRenderer>();
    struct Case {
        const char* curve;
        const char* why;  // empty: it resolves
    } cases[] = {
        {R"("path": "Part", "property": "localPosition.x")", ""},
        {R"("path": "", "property": "active")", ""},
        {R"("path": "Part/Deeper", "property": "localPosition.x")", R"(no object at "Part/Deeper")"},
        {R"("path": "Part", "property": "anchoredPosition.x")", R"("Part" has no RectTransform)"},
        {R"("path": "Part", "property": "color.r")", R"("Part" has no graphic or sprite)"},
        {R"("path": "Part", "property": "alpha")", R"("Part" has no canvas group)"},
        {R"("path": "Part", "property": "material.color.r", "materialIndex": 2)",
         R"("Part" has no material slot 2)"},
        {R"("path": "Part", "component": "Gauge", "property": "_count")",
         R"(Gauge on "Part" has no float field "_count")"},
        {R"("path": "Part", "component": "Gauge", "property": "_other")", ""},
        {R"("path": "", "component": "Gauge", "property": "_fill")", R"("" has no Gauge)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.curve);
        // The shared key list completes the curve, so that a case differs from the others only in
        // path, component, property and slot.
        Json j = Json::parse(std::string("{") + c.curve + R"(, "keys": [ { "time": 0, "value": 0 } ] })");
        ClipCurve curve;
        Fields f(Fields::Mode::Read, &j, nullptr);
        curve.Reflect(f);
        // Keeps a curve that was misread from passing as one that failed to resolve.
        ASSERT_TRUE(f.errors().empty());
        AnimatedProperty p;
        std::string why;
        bool ok = AnimatedProperty::Resolve(root, curve, &p, &why);
        // An empty expected reason means success, so one string states both the result and the
        // message.
        EXPECT_EQ(ok, std::string(c.why).empty());
        if (!ok) {
            EXPECT_EQ(why, c.why);
        }
    }
}

TEST(AnimatedPropertyTest, PropertyNamesParse) {
    AnimatedPropertyName n;
    EXPECT_TRUE(ParseAnimatedProperty("localEulerAngles.z", false, &n));
    EXPECT_EQ(n.kind, AnimatedPropertyKind::LocalEulerAngles);
    EXPECT_EQ(n.channel, 2);
    EXPECT_TRUE(ParseAnimatedProperty("material.color.a", false, &n));
    // The part after the last dot picks the channel: x, y, z or r, g, b, a count from 0, so "a" is
    // 3.
    EXPECT_EQ(n.kind, AnimatedPropertyKind::MaterialColor);
    EXPECT_EQ(n.channel, 3);
    EXPECT_FALSE(ParseAnimatedProperty("localPosition.w", false, nullptr));
    // The flag lets plain field names through, as "_fill" shows below, but a built-in name with a
    // channel it lacks is still refused. A null output is accepted here.
    EXPECT_FALSE(ParseAnimatedProperty("sizeDelta.z", true, nullptr));
    EXPECT_FALSE(ParseAnimatedProperty("_fill", false, nullptr));
    EXPECT_TRUE(ParseAnimatedProperty("_fill", true, &n));
    EXPECT_EQ(n.kind, AnimatedPropertyKind::Field);
}

}  // namespace
}  // namespace engine
