/*
 * Checks the renderer base class and the kinds built on it, along with the materials and primitive
 * meshes they draw with. Objects are made inside a TestWorld, which supplies the registry that
 * enabled renderers are listed in. The mesh test needs no world, because it only reads the shared
 * primitive meshes. The last test also advances the world's time, so that a tween can drive a
 * sprite's colour.
 */
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/testing/test_world.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

TEST(RendererTest, MaterialsAreCopiesPerRenderer) {
    testing::TestWorld tw;
    Material red(Color::Red(), "Red");
    auto* a = CreatePrimitive(PrimitiveType::Cube, "A")->GetComponent<MeshRenderer>();
    auto* b = CreatePrimitive(PrimitiveType::Sphere, "B")->GetComponent<MeshRenderer>();
    a->set_material(red);
    b->set_material(red);
    // material() returns a reference into a's own slot, so this write must reach neither b nor the
    // `red` both were set from.
    a->material().color = Color::Green();
    EXPECT_EQ(b->material().color, Color::Red());
    EXPECT_EQ(red.color, Color::Red());

    // A second slot draws over the first on a single-part mesh.
    a->materials().push_back(Material(Color::Blue(), "Ink"));
    EXPECT_EQ(a->VisibleMaterial()->name, "Ink");
    a->materials()[1] = Material(Color::Yellow(), "Other ink");
    EXPECT_EQ(a->VisibleMaterial()->color, Color::Yellow());
}

TEST(RendererTest, MaterialTexturesByPropertyName) {
    testing::TestWorld tw;
    Texture2D door(4, 4);
    Material m;
    EXPECT_EQ(m.mainTexture(), nullptr);
    // The texture is declared before the material and so is destroyed after it, which keeps this
    // pointer valid for the material's whole life.
    m.SetTexture("_MainTex", &door);
    m.SetColor("_EmissionColor", Color::Red());
    EXPECT_EQ(m.GetTexture("_MainTex"), &door);
    EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::Red());
    EXPECT_EQ(m.GetColor("_Color"), Color::White());
    // A content texture that doesn't exist reads as none.
    m.SetTexture("_MainTex", std::string("no-such-texture"));
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
}

TEST(RendererTest, EnabledRenderersAreListedWhileLive) {
    testing::TestWorld tw;
    GameObject* go = CreatePrimitive(PrimitiveType::Quad);
    auto* mr = go->GetComponent<MeshRenderer>();
    // Asks for the list again on each call, so every check sees the state after the latest change.
    auto listed = [&] {
        auto& all = Renderer::AllEnabled();
        return std::find(all.begin(), all.end(), mr) != all.end();
    };
    EXPECT_TRUE(listed());
    mr->set_enabled(false);
    EXPECT_FALSE(listed());
    mr->set_enabled(true);
    // The component itself stays enabled here; an inactive object alone is enough to drop it from
    // the list.
    go->SetActive(false);
    EXPECT_FALSE(listed());
    go->SetActive(true);
    EXPECT_TRUE(listed());
}

TEST(RendererTest, PrimitiveMeshesAreClosedAndSized) {
    struct Case {
        PrimitiveType type;
        Vector3 extents;
    };
    // Extents are half sizes: the cube is 1 on each side, the capsule and cylinder are 2 high, and
    // the plane is 10 x 10 with no thickness in y.
    const Case cases[] = {{PrimitiveType::Cube, {0.5f, 0.5f, 0.5f}},
                          {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}},
                          {PrimitiveType::Capsule, {0.5f, 1.f, 0.5f}},
                          {PrimitiveType::Cylinder, {0.5f, 1.f, 0.5f}},
                          {PrimitiveType::Plane, {5.f, 0.f, 5.f}},
                          {PrimitiveType::Quad, {0.5f, 0.5f, 0.f}}};
    for (const Case& c : cases) {
        const Mesh& m = Mesh::Primitive(c.type);
        SCOPED_TRACE(int(c.type));
        ASSERT_GT(m.triangleCount(), 0);
        ASSERT_EQ(m.uv.size(), m.vertices.size());
        // The bounds start inside out, so the first vertex replaces both of them.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (auto& v : m.vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(hi[k], c.extents[k], 1e-4f);
            EXPECT_NEAR(lo[k], -c.extents[k], 1e-4f);
        }
        // Every face points away from the centre (clockwise seen from outside, left-handed):
        // the cross product of its edges points outwards.
        if (c.type != PrimitiveType::Plane && c.type != PrimitiveType::Quad) {
            for (size_t t = 0; t < m.triangles.size(); t += 3) {
                Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                        d = m.vertices[m.triangles[t + 2]];
                // These solids surround the origin, so the vector from the origin to a triangle's
                // centroid points outwards, and a positive dot product means the normal does too.
                // The plane and quad are left out because they contain the origin, where that
                // product would be 0.
                Vector3 n = glm::cross(b - a, d - a);
                EXPECT_GT(glm::dot(n, (a + b + d) / 3.f), 0) << "triangle " << t / 3;
            }
        }
    }
    // The plane faces up and the quad faces -Z.
    const Mesh& plane = Mesh::Primitive(PrimitiveType::Plane);
    // Uses the first three vertices directly, not the index list, so the check depends on the
    // order in which the mesh stores its vertices.
    Vector3 n = glm::cross(plane.vertices[1] - plane.vertices[0], plane.vertices[2] - plane.vertices[0]);
    EXPECT_GT(n.y, 0);
    const Mesh& quad = Mesh::Primitive(PrimitiveType::Quad);
    n = glm::cross(quad.vertices[1] - quad.vertices[0], quad.vertices[2] - quad.vertices[0]);
    EXPECT_LT(n.z, 0);
}

TEST(RendererTest, TextMeshStylesAndLines) {
    testing::TestWorld tw;
    auto* tm = tw.MakeWith<TextMesh>("Label");
    tm->set_text("Hat 3");
    tm->fontStyle = FontStyles::Bold | FontStyles::UpperCase;
    EXPECT_EQ(tm->DisplayText(), "HAT 3");
    tm->fontStyle = FontStyles::Strikethrough;  // the only style: others are gone
    EXPECT_TRUE(HasStyle(tm->fontStyle, FontStyles::Strikethrough));
    EXPECT_FALSE(HasStyle(tm->fontStyle, FontStyles::Bold));
    tm->fontSize = 20;
    tm->characterSize = 0.5f;
    // 20 x 0.5 x 0.1 = 1 world unit.
    EXPECT_FLOAT_EQ(tm->LineHeight(), 1.f);

    auto* line = tw.MakeWith<LineRenderer>("Line");
    line->set_positionCount(2);
    line->SetPosition(1, {0, 2, 0});
    line->startWidth = 0.2f;
    line->endWidth = 0.4f;
    // Halfway between the widths 0.2 and 0.4.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.3f);
    line->useWorldSpace = false;
    line->transform()->set_position({1, 0, 0});
    // In local space the point (0, 2, 0) is moved by the transform's position (1, 0, 0).
    EXPECT_EQ(line->WorldPositions()[1], Vector3(1, 2, 0));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RendererTest, SpriteColourAndAlphaTween) {
    testing::TestWorld tw(0.1);
    auto* sr = tw.MakeWith<SpriteRenderer>("Coin");
    sr->set_sprite(Sprite::Load("coin"));  // no such file: a flat white sprite of that name
    ASSERT_NE(sr->sprite(), nullptr);
    EXPECT_EQ(sr->sprite()->texture(), nullptr);
    // The fallback sprite is kept under its name as well, so a second load gives the same pointer.
    EXPECT_EQ(Sprite::Load("coin"), sr->sprite());

    Tween::Alpha(sr->gameObject(), 0.f, 1.f);
    tw.StepSeconds(0.55);
    // A linear fade from 1 to 0 over one second would stand at 0.45 after 0.55 seconds; the loose
    // bounds check that it is under way without fixing the exact value.
    EXPECT_GT(sr->color().a, 0.3f);
    EXPECT_LT(sr->color().a, 0.7f);
    EXPECT_EQ(sr->color().r, 1.f);
    // The total of 1.15 seconds is past the tween's duration, so the alpha must have landed on its
    // target.
    tw.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(sr->color().a, 0.f);
}

}  // namespace
}  // namespace engine
