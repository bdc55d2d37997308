#include "engine/backend/gl_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/backend/png.h"
#include "engine/backend/sdl_backend.h"
#include "engine/content/content.h"
#include "engine/core/layer_mask.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kTestData = fs::path(__FILE__).parent_path() / "testdata";

class GlRendererTest : public ::testing::Test {
protected:
    static constexpr int kW = 120, kH = 200;
    testing::TestWorld tw;
    std::unique_ptr<SdlBackend> backend;

    void SetUp() override {
        backend = SdlBackend::Create(SdlBackend::Headless(kW, kH));
        ASSERT_NE(backend, nullptr);
    }

    Camera* MakeCamera(const Vector3& at, const Vector3& euler) {
        Camera* cam = tw.MakeWith<Camera>("Main Camera");
        cam->gameObject()->set_tag("MainCamera");
        cam->transform()->set_position(at);
        cam->transform()->set_eulerAngles(euler);
        return cam;
    }
    MeshRenderer* MakePrimitive(PrimitiveType type, const Vector3& at, const Color& color) {
        GameObject* go = CreatePrimitive(type);
        go->transform()->set_position(at);
        auto* mr = go->GetComponent<MeshRenderer>();
        mr->material().color = color;
        return mr;
    }
    std::vector<Color32> Frame() {
        tw.StepFrame();
        backend->Present();
        int w = 0, h = 0;
        auto px = backend->ReadFrame(w, h);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return px;
    }
    static Color32 At(const std::vector<Color32>& px, int x, int y) { return px[size_t(y) * kW + x]; }
};

// Channels of `a` and `b` differ by at most `tol`.
bool Close(Color32 a, Color32 b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// The frame against testdata/<name>.png: channels within 24, and at most one pixel in 400 off
// (edges may move by a pixel between Mesa versions; whole shapes may not). With
// BRAMBLE_UPDATE_GOLDEN set the image is written instead.
void ExpectMatchesGolden(const std::vector<Color32>& px, int w, int h, const std::string& name) {
    const fs::path golden = kTestData / (name + ".png");
    if (std::getenv("BRAMBLE_UPDATE_GOLDEN")) {
        ASSERT_TRUE(WritePng(golden.string(), px, w, h));
        GTEST_SKIP() << "golden written to " << golden;
    }
    auto expected = Texture2D::LoadFile(golden.string());
    ASSERT_NE(expected, nullptr) << "missing " << golden << " (run with BRAMBLE_UPDATE_GOLDEN=1)";
    ASSERT_EQ(expected->width(), w);
    ASSERT_EQ(expected->height(), h);
    int off = 0;
    for (size_t i = 0; i < px.size(); ++i)
        if (!Close(px[i], expected->pixels()[i], 24)) ++off;
    if (off > int(px.size() / 400)) {
        fs::path actual = fs::path(::testing::TempDir()) / (name + "_actual.png");
        WritePng(actual.string(), px, w, h);
        ADD_FAILURE() << off << " of " << px.size() << " pixels differ from " << golden << "; got " << actual;
    }
}

TEST_F(GlRendererTest, SmallSceneMatchesTheGoldenImage) {
    Camera* cam = MakeCamera({0, 3, -7}, {20, 0, 0});
    cam->fieldOfView = 60;
    GameObject* sun = tw.Make("Sun");
    sun->transform()->set_eulerAngles({50, -30, 0});
    RenderSettings::set_sun(sun->AddComponent<Light>());
    MakePrimitive(PrimitiveType::Plane, {0, 0, 0}, Color(0.3f, 0.7f, 0.3f));
    MakePrimitive(PrimitiveType::Cube, {-1.5f, 0.5f, 0}, Color(0.9f, 0.2f, 0.2f))
        ->transform()->set_eulerAngles({0, 30, 0});
    MakePrimitive(PrimitiveType::Sphere, {0.3f, 0.5f, 1}, Color(0.2f, 0.4f, 0.9f));
    MakePrimitive(PrimitiveType::Cylinder, {1.8f, 1, 0.5f}, Color(0.95f, 0.85f, 0.2f));
    MakePrimitive(PrimitiveType::Capsule, {-0.4f, 1, 3}, Color(0.8f, 0.5f, 0.9f));
    auto* line = tw.MakeWith<LineRenderer>("Line");
    line->SetPositions({{-2.5f, 2.5f, 0}, {0, 3.f, 0}, {2.5f, 2.5f, 0}});
    line->set_color(Color::White());
    line->startWidth = line->endWidth = 0.08f;
    auto* sprite = tw.MakeWith<SpriteRenderer>("Sprite");
    auto flat = Sprite::CreateFlat("flat", Color::White(), {60, 60});
    sprite->set_sprite(flat.get());
    sprite->set_color(Color(1, 0, 1));
    sprite->transform()->set_position({-2.f, 2.f, -1});

    GameObject* canvasGo = GameObject::CreateWithRect("Canvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* bar = GameObject::CreateWithRect("Bar", canvasGo->transform());
    auto* rt = static_cast<RectTransform*>(bar->transform());
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 0});
    rt->set_pivot({0.5f, 0});
    rt->set_sizeDelta({-20, 16});
    rt->set_anchoredPosition({0, 10});
    bar->AddComponent<Image>()->set_color(Color(1, 0.5f, 0, 0.8f));

    auto px = Frame();
    ASSERT_FALSE(px.empty());
    ExpectMatchesGolden(px, kW, kH, "small_scene");
}

TEST_F(GlRendererTest, CameraOrderCullingAndClear) {
    Camera* back = MakeCamera({0, 0, -5}, {0, 0, 0});
    back->clearFlags = CameraClearFlags::SolidColor;
    back->backgroundColor = Color::Blue();
    MakePrimitive(PrimitiveType::Cube, {0, 0, 0}, Color::White());
    GameObject* hidden = MakePrimitive(PrimitiveType::Quad, {0, 0, -2}, Color::Red())->gameObject();
    hidden->set_layer(LayerMask::NameToLayer("UI"));
    back->cullingMask = ~LayerMask::GetMask({"UI"});

    RenderSettings::set_ambientMode(AmbientMode::Flat);
    RenderSettings::set_ambientLight(Color::White());
    auto px = Frame();
    EXPECT_TRUE(Close(At(px, 2, 2), {0, 0, 255, 255}, 2));  // background
    // The cube's face toward the camera, lit only by a white ambient: white, and the quad on a
    // culled layer in front of it does not show.
    EXPECT_TRUE(Close(At(px, kW / 2, kH / 2), {255, 255, 255, 255}, 2));

    // A second camera with a higher depth draws over the first; Depth keeps what is below.
    Camera* front = MakeCamera({0, 0, -5}, {0, 0, 0});
    front->depth = 1;
    front->clearFlags = CameraClearFlags::Depth;
    front->cullingMask = LayerMask::GetMask({"UI"});
    px = Frame();
    EXPECT_TRUE(Close(At(px, 2, 2), {0, 0, 255, 255}, 2));
    EXPECT_TRUE(Close(At(px, kW / 2, kH / 2), {255, 0, 0, 255}, 2));
}

TEST_F(GlRendererTest, LoweredRenderResolutionIsStretchedOverTheFullFrame) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    RenderSettings::set_ambientMode(AmbientMode::Flat);
    RenderSettings::set_ambientLight(Color::White());
    MakePrimitive(PrimitiveType::Sphere, {0, 0, 0}, Color::White());
    // An edge of the sphere crosses many columns, so at full resolution some neighbours differ.
    auto countSplitPairs = [&](const std::vector<Color32>& px) {
        int split = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x + 1 < kW; x += 2) split += !(At(px, x, y) == At(px, x + 1, y));
        return split;
    };
    EXPECT_GT(countSplitPairs(Frame()), 0);

    Screen::SetRenderResolution(kW / 2, kH / 2);
    auto half = Frame();  // still the full frame size
    EXPECT_EQ(countSplitPairs(half), 0);  // every rendered pixel covers a 2x2 block
    Color32 c = At(half, kW / 2, kH / 2), e = At(half, 1, 1);
    EXPECT_TRUE(Close(c, {255, 255, 255, 255}, 2)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_TRUE(Close(e, {0, 0, 0, 255}, 2)) << int(e.r) << "," << int(e.g) << "," << int(e.b);

    Screen::SetRenderResolution(kW, kH);
    EXPECT_GT(countSplitPairs(Frame()), 0);
}

TEST_F(GlRendererTest, FogTintsDistantGeometry) {
    Camera* cam = MakeCamera({0, 0, -20}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    MakePrimitive(PrimitiveType::Cube, {0, 0, 0}, Color::White())->transform()->set_localScale({4, 4, 4});
    RenderSettings::set_ambientMode(AmbientMode::Flat);
    RenderSettings::set_ambientLight(Color::White());
    RenderSettings::set_fog(true);
    RenderSettings::set_fogMode(FogMode::Linear);
    RenderSettings::set_fogColor(Color::Red());
    RenderSettings::set_fogStartDistance(0);
    RenderSettings::set_fogEndDistance(36);  // the face is 18 away: half fogged
    auto px = Frame();
    EXPECT_TRUE(Close(At(px, kW / 2, kH / 2), {255, 128, 128, 255}, 6));
}

TEST_F(GlRendererTest, CameraRendersIntoItsTextureAndPixelsCanBeRead) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Green();
    RenderTexture rt(16, 8);
    cam->set_targetTexture(&rt);
    cam->Render();
    EXPECT_EQ(rt.renderCount(), 1);
    EXPECT_EQ(rt.GetPixel32(3, 3), (Color32{0, 255, 0, 255}));

    RenderTexture::set_active(&rt);
    Texture2D photo(16, 8, TextureFormat::RGB24);
    photo.ReadPixels({0, 0, 16, 8}, 0, 0);
    photo.Apply();
    RenderTexture::set_active(nullptr);
    EXPECT_EQ(photo.GetPixel32(15, 7), (Color32{0, 255, 0, 255}));
}

TEST_F(GlRendererTest, ChineseLabelAndTextMeshDrawGlyphs) {
    ASSERT_FALSE(TextRenderer::FontPath().empty());
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    GameObject* canvasGo = GameObject::CreateWithRect("Canvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* label = GameObject::CreateWithRect("Label", canvasGo->transform());
    static_cast<RectTransform*>(label->transform())->set_sizeDelta({110, 40});
    static_cast<RectTransform*>(label->transform())->set_anchoredPosition({0, 60});
    auto* text = label->AddComponent<Text>();
    text->set_text("关卡 1");
    text->fontSize = 28;
    text->alignment = TextAnchor::MiddleCenter;
    text->set_color(Color::White());

    auto* tm = tw.MakeWith<TextMesh>("Sign");
    tm->set_text("HI");
    tm->fontSize = 20;
    tm->set_color(Color::Yellow());
    tm->transform()->set_position({0, -1.5f, 0});

    auto px = Frame();
    int white = 0, yellow = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Color32 c = At(px, x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
            if (c.r > 200 && c.g > 180 && c.b < 60) ++yellow;
        }
    EXPECT_GT(white, 60);   // two CJK glyphs and a digit
    EXPECT_GT(yellow, 20);  // the 3D text
}

// A mask cuts what is under it, labels included, on the GPU as in the widgets' meshes; an
// unmaskable widget under it and one beside it are drawn whole.
TEST_F(GlRendererTest, RectMaskCutsWidgetsAndLabelsUnderIt) {
    ASSERT_FALSE(TextRenderer::FontPath().empty());
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    GameObject* canvasGo = GameObject::CreateWithRect("Canvas");
    canvasGo->AddComponent<Canvas>();
    auto node = [](const char* name, GameObject* parent, Vector2 size, Vector2 pos) {
        GameObject* go = GameObject::CreateWithRect(name, parent->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(pos);
        return go;
    };
    // The mask covers pixels 30..90 by 80..120 of the 120x200 frame.
    GameObject* mask = node("Mask", canvasGo, {60, 40}, {0, 0});
    mask->AddComponent<RectMask2D>();
    node("Red", mask, {100, 100}, {0, 0})->AddComponent<Image>()->set_color(Color(0.9f, 0.1f, 0.1f));
    auto* label = node("Label", mask, {110, 30}, {0, 0})->AddComponent<Text>();
    label->set_text("WWWWWWWW");
    label->fontSize = 24;
    label->alignment = TextAnchor::MiddleCenter;
    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    label->verticalOverflow = VerticalWrapMode::Overflow;
    label->set_color(Color::White());
    auto* free = node("Free", mask, {20, 20}, {0, -40})->AddComponent<Image>();
    free->set_color(Color(0.1f, 0.2f, 0.9f));
    free->maskable = false;
    node("Beside", canvasGo, {20, 20}, {0, 60})->AddComponent<Image>()->set_color(Color(0.1f, 0.8f, 0.2f));

    auto px = Frame();
    int outsideLit = 0, whiteInside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Color32 c = At(px, x, y);
            bool inMask = x >= 30 && x < 90 && y >= 80 && y < 120;
            bool inFree = x >= 50 && x < 70 && y >= 50 && y < 70;
            bool inBeside = x >= 50 && x < 70 && y >= 150 && y < 170;
            if (!inMask && !inFree && !inBeside && (c.r > 8 || c.g > 8 || c.b > 8)) ++outsideLit;
            if (inMask && c.r > 200 && c.g > 200 && c.b > 200) ++whiteInside;
        }
    EXPECT_EQ(outsideLit, 0);  // neither the big image nor the long label spill out
    EXPECT_GT(whiteInside, 60);
    EXPECT_TRUE(Close(At(px, 60, 60), Color32{26, 51, 230, 255}, 8));
    EXPECT_TRUE(Close(At(px, 60, 160), Color32{26, 204, 51, 255}, 8));
    EXPECT_TRUE(Close(At(px, 32, 82), Color32{230, 26, 26, 255}, 8));
    ExpectMatchesGolden(px, kW, kH, "rect_mask");
}

// A burst under an overlay canvas shows on the screen, where the canvas puts its emitter, even
// with a camera that sees every layer (which must not draw it in the world as well).
TEST_F(GlRendererTest, ParticlesUnderAnOverlayCanvasDrawOverTheScreen) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    GameObject* canvasGo = GameObject::CreateWithRect("Canvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* burst = GameObject::CreateWithRect("Burst", canvasGo->transform());
    burst->set_layer(LayerMask::NameToLayer("UI"));
    static_cast<RectTransform*>(burst->transform())->set_anchoredPosition({30, 50});
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->main.startSpeed = MinMaxCurve{0.f};
    ps->main.startSize = MinMaxCurve{8.f};
    ps->main.startColor = MinMaxGradient{Color::Yellow()};
    ps->emission.rateOverTime = MinMaxCurve{0.f};
    ps->shape.enabled = false;
    ps->Emit(5);

    auto px = Frame();
    auto yellow = [](Color32 c) { return c.r > 200 && c.g > 200 && c.b < 60; };
    int near = 0, far = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!yellow(At(px, x, y))) continue;
            // Frame rows come bottom first; the canvas's origin is the screen's centre.
            const bool atEmitter = std::abs(x - (kW / 2 + 30)) <= 5 && std::abs(y - (kH / 2 + 50)) <= 5;
            ++(atEmitter ? near : far);
        }
    EXPECT_GE(near, 40);  // an 8-pixel square
    EXPECT_EQ(far, 0);
}

// A white ambient light and no sun: every face shows its material's colour exactly.
void FlatWhiteLight() {
    RenderSettings::set_ambientMode(AmbientMode::Flat);
    RenderSettings::set_ambientLight(Color::White());
}

int CountIf(const std::vector<Color32>& px, bool (*pred)(Color32)) {
    return int(std::count_if(px.begin(), px.end(), pred));
}

// Text lying in a card's own plane, tilted away from the eye so that depth varies across it,
// is drawn whole: as many glyph pixels show on the card as on nothing at all.
TEST_F(GlRendererTest, TextOnACoplanarCardIsDrawnWhole) {
    Camera* cam = MakeCamera({0, 0, -4}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    FlatWhiteLight();
    const Vector3 tilt{35, 25, 0};
    MeshRenderer* card = MakePrimitive(PrimitiveType::Quad, {0, 0, 0}, Color::White());
    card->transform()->set_eulerAngles(tilt);
    card->transform()->set_localScale({2.6f, 1.6f, 1});
    auto* label = tw.MakeWith<TextMesh>("Label");
    label->set_text("Eyes: brown");
    label->fontSize = 50;
    label->characterSize = 0.1f;
    label->transform()->set_eulerAngles(tilt);

    // Red glyphs: more red than not on black, and on white.
    label->set_color(Color::Red());
    auto glyph = [](Color32 c) { return c.r >= 128 && c.g < 128; };
    card->gameObject()->SetActive(false);
    const int alone = CountIf(Frame(), glyph);
    ASSERT_GT(alone, 150);

    card->gameObject()->SetActive(true);
    auto px = Frame();
    EXPECT_NEAR(CountIf(px, glyph), alone, alone / 20);
    ExpectMatchesGolden(px, kW, kH, "coplanar_text");
}

// Two long boxes crossing like an X seen from above: each is in front on one side, which no
// order of whole objects can draw.
TEST_F(GlRendererTest, IntersectingBoxesCutEachOtherPerPixel) {
    Camera* cam = MakeCamera({0, 0, -6}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    FlatWhiteLight();
    for (auto [yaw, color] : {std::pair{30.f, Color::Red()}, std::pair{-30.f, Color::Blue()}}) {
        MeshRenderer* box = MakePrimitive(PrimitiveType::Cube, {0, 0, 0}, color);
        box->transform()->set_localScale({3, 0.5f, 0.5f});
        box->transform()->set_eulerAngles({0, yaw, 0});
    }
    auto px = Frame();
    // The red box's right end comes toward the eye, the blue box's left end.
    EXPECT_TRUE(Close(At(px, kW / 2 + 25, kH / 2), {255, 0, 0, 255}, 2));
    EXPECT_TRUE(Close(At(px, kW / 2 - 25, kH / 2), {0, 0, 255, 255}, 2));
    ExpectMatchesGolden(px, kW, kH, "intersecting_boxes");
}

// Half-transparent sprites: one in front of an opaque cube tints it, one behind it is hidden
// where the cube is and shows beside it.
TEST_F(GlRendererTest, TransparentSpriteInFrontOfAndBehindAnOpaqueCube) {
    Camera* cam = MakeCamera({0, 0, -6}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    FlatWhiteLight();
    MakePrimitive(PrimitiveType::Cube, {0, 0, 0}, Color::White())->transform()->set_localScale({2, 2, 2});
    auto flat = Sprite::CreateFlat("glass", Color::White(), {100, 100});  // 1 x 1 world units
    for (float x : {-1.f, 1.5f}) {
        auto* glass = tw.MakeWith<SpriteRenderer>("Glass");
        glass->set_sprite(flat.get());
        glass->set_color(Color(0, 1, 0, 0.5f));
        glass->transform()->set_position({x, 0, x < 0 ? -2.f : 2.f});  // the left one in front
    }
    auto px = Frame();
    auto pixel = [&](const Vector3& world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return At(px, int(s.x), int(s.y));
    };
    EXPECT_TRUE(Close(pixel({-0.8f, 0, -2}), {128, 255, 128, 255}, 3));  // in front, over the cube
    EXPECT_TRUE(Close(pixel({-1.4f, 0, -2}), {0, 128, 0, 255}, 3));      // in front, beside it
    EXPECT_TRUE(Close(pixel({1.2f, 0, 2}), {255, 255, 255, 255}, 2));    // behind the cube
    EXPECT_TRUE(Close(pixel({1.9f, 0, 2}), {0, 128, 0, 255}, 3));        // behind, beside it
    ExpectMatchesGolden(px, kW, kH, "transparent_sprites");
}

// A camera draws into a render texture, its pixels are read into a Texture2D, and a sprite of
// that texture shows them in the frame.
TEST_F(GlRendererTest, RenderTextureReadBackIntoASprite) {
    FlatWhiteLight();
    const int shown = LayerMask::NameToLayer("UI");
    Camera* capture = MakeCamera({0, 0, -5}, {0, 0, 0});
    capture->clearFlags = CameraClearFlags::SolidColor;
    capture->backgroundColor = Color::Blue();
    capture->cullingMask = ~(1 << shown);
    RenderTexture rt(32, 32);
    capture->set_targetTexture(&rt);
    MakePrimitive(PrimitiveType::Cube, {0, 0, 0}, Color::Red())->transform()->set_localScale({2, 2, 2});
    capture->Render();
    capture->set_enabled(false);

    Texture2D photo(32, 32);
    RenderTexture::set_active(&rt);
    photo.ReadPixels({0, 0, 32, 32}, 0, 0);
    RenderTexture::set_active(nullptr);
    photo.Apply();
    EXPECT_EQ(photo.GetPixel32(16, 16), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(photo.GetPixel32(1, 30), (Color32{0, 0, 255, 255}));

    Camera* main = MakeCamera({0, 0, -10}, {0, 0, 0});
    main->clearFlags = CameraClearFlags::SolidColor;
    main->backgroundColor = Color::Black();
    main->cullingMask = 1 << shown;
    auto sprite = Sprite::Create(&photo, {0, 0, 32, 32}, {0.5f, 0.5f}, 8.f);  // 4 x 4 world units
    auto* board = tw.MakeWith<SpriteRenderer>("Board");
    board->gameObject()->set_layer(shown);
    board->set_sprite(sprite.get());
    auto px = Frame();
    auto pixel = [&](const Vector3& world) {
        Vector3 s = main->WorldToScreenPoint(world);
        return At(px, int(s.x), int(s.y));
    };
    EXPECT_TRUE(Close(pixel({0, 0, 0}), {255, 0, 0, 255}, 2));
    EXPECT_TRUE(Close(pixel({-1.9f, 1.9f, 0}), {0, 0, 255, 255}, 2));
    EXPECT_TRUE(Close(pixel({-2.5f, 0, 0}), {0, 0, 0, 255}, 2));
    ExpectMatchesGolden(px, kW, kH, "render_texture_sprite");
}

// A mirrored object (negative scale) still shows its outside, lit as such: the sun behind the
// eye lights the face toward the camera fully, and the far face, seen from inside, would be dark.
TEST_F(GlRendererTest, MirroredMeshShowsItsLitOutside) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Blue();
    RenderSettings::set_ambientMode(AmbientMode::Flat);
    RenderSettings::set_ambientLight(Color::Black());
    GameObject* sun = tw.Make("Sun");  // shining along +z, the camera's view
    RenderSettings::set_sun(sun->AddComponent<Light>());
    for (Vector3 scale : {Vector3{2, 2, 2}, Vector3{-2, 2, 2}, Vector3{-2, -2, -2}}) {
        MeshRenderer* cube = MakePrimitive(PrimitiveType::Cube, {0, 0, 0}, Color::White());
        cube->transform()->set_localScale(scale);
        auto px = Frame();
        Color32 c = At(px, kW / 2, kH / 2);
        EXPECT_TRUE(Close(c, {255, 255, 255, 255}, 2))
            << "scale " << scale.x << "," << scale.y << "," << scale.z << ": " << int(c.r) << "," << int(c.g)
            << "," << int(c.b);
        DestroyImmediate(cube->gameObject());
    }
}

// The paint facility changes textures every frame: an unchanged texture is never sent again,
// a changed one once.
TEST_F(GlRendererTest, TextureIsUploadedOnceAndAgainOnlyWhenItsPixelsChange) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    Texture2D canvas(4, 4);
    canvas.SetPixels32(std::vector<Color32>(16, Color32{255, 0, 0, 255}));
    canvas.Apply();
    auto sprite = Sprite::Create(&canvas, {0, 0, 4, 4}, {0.5f, 0.5f}, 2.f);
    tw.MakeWith<SpriteRenderer>("Painted")->set_sprite(sprite.get());

    auto px = Frame();
    EXPECT_EQ(backend->renderer().stats().uploads, 1);
    EXPECT_TRUE(Close(At(px, kW / 2, kH / 2), {255, 0, 0, 255}, 2));
    Frame();
    EXPECT_EQ(backend->renderer().stats().uploads, 0);

    canvas.SetPixels32(std::vector<Color32>(16, Color32{0, 255, 0, 255}));
    canvas.Apply();
    px = Frame();
    EXPECT_EQ(backend->renderer().stats().uploads, 1);
    EXPECT_TRUE(Close(At(px, kW / 2, kH / 2), {0, 255, 0, 255}, 2));
}

// Without a GL context there is no backend, and one error line says why.
TEST(GlBackendTest, NoContextGivesOneErrorLineAndNoBackend) {
    testing::TestWorld tw;
    LogCapture log;
    auto options = SdlBackend::Headless(64, 64);
    options.context = [](SDL_Window*, std::string& error) -> std::unique_ptr<GlContext> {
        error = "no GPU here";
        return nullptr;
    };
    testing::ExpectError expected("Render: no OpenGL ES 3.0 context: no GPU here");
    EXPECT_EQ(SdlBackend::Create(options), nullptr);
    std::vector<std::string> errors;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Render: no OpenGL ES 3.0 context: no GPU here");
}

TEST(PngTest, WriteThenReadKeepsPixelsAndOrientation) {
    testing::TestWorld tw;
    std::vector<Color32> px(6);
    px[0] = {255, 0, 0, 255};  // bottom-left
    px[5] = {0, 0, 255, 128};  // top-right
    fs::path file = fs::path(::testing::TempDir()) / "png_round_trip.png";
    ASSERT_TRUE(WritePng(file.string(), px, 3, 2));
    auto tex = Texture2D::LoadFile(file.string());
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->pixels(), px);
    engine::testing::ExpectError expected("PNG: 6 pixels don't make a 4x2 image");
    EXPECT_FALSE(WritePng(file.string(), px, 4, 2));
}

TEST(PngTest, NamedSpritesLoadFromTheContentFolder) {
    testing::TestWorld tw;
    const std::string before = Content::root();
    fs::path dir = fs::path(::testing::TempDir()) / "sprite_content";
    fs::create_directories(dir / "sprites");
    std::vector<Color32> px(8 * 4, Color32{10, 20, 30, 255});
    ASSERT_TRUE(WritePng((dir / "sprites" / "coin.png").string(), px, 8, 4));
    Content::SetRoot(dir.string());
    Sprite* coin = Sprite::Load("coin");
    Sprite* missing = Sprite::Load("no-such-sprite");
    Content::SetRoot(before);
    ASSERT_NE(coin->texture(), nullptr);
    EXPECT_EQ(coin->rect(), (Rect{0, 0, 8, 4}));
    EXPECT_EQ(coin->texture()->GetPixel32(7, 3), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(missing->texture(), nullptr);
    EXPECT_EQ(missing->name(), "no-such-sprite");
}

}  // namespace
}  // namespace engine
