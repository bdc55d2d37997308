/*
 * Checks that render state belongs to a world: the lists of enabled cameras, renderers and lights,
 * the main camera, the render and quality settings and the screen. The tests keep two worlds alive
 * and switch the current one, because the static accessors answer for whichever world is current.
 * The list tests run once per component kind, with Listed choosing the accessor for that kind. The
 * last test covers having no world at all.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

// A test's world `first`, and a second world made after it (which makes itself current).
struct TwoWorlds {
    // Members are built in this order and destroyed in reverse, so `second` is current at the
    // start and goes away before `first`.
    testing::TestWorld first;
    World second;
    void InFirst() { first.world().MakeCurrent(); }
    void InSecond() { second.MakeCurrent(); }
};

// How many of a kind the current world lists.
template <typename T>
size_t Listed();
// The general template has no body, so a kind without its own version here fails to link instead
// of counting the wrong list.
template <>
size_t Listed<Camera>() {
    return Camera::allCameras().size();
}
// Mesh renderers are counted through the list of their base class, so any other enabled renderer
// would count as well.
template <>
size_t Listed<MeshRenderer>() {
    return Renderer::AllEnabled().size();
}
template <>
size_t Listed<Light>() {
    return Light::AllEnabled().size();
}

template <typename T>
class WorldListTest : public ::testing::Test {};
using ListedKinds = ::testing::Types<Camera, MeshRenderer, Light>;
// Each TYPED_TEST below is run for all three kinds, with TypeParam standing for the kind.
TYPED_TEST_SUITE(WorldListTest, ListedKinds);

// New objects land in the current world, so the second world goes from 0 to 2 while the first
// keeps its 1.
TYPED_TEST(WorldListTest, EachWorldListsOnlyItsOwn) {
    TwoWorlds w;
    w.InFirst();
    GameObject::Create("In first")->AddComponent<TypeParam>();
    w.InSecond();
    EXPECT_EQ(Listed<TypeParam>(), 0u);
    GameObject::Create("In second")->AddComponent<TypeParam>();
    GameObject::Create("In second too")->AddComponent<TypeParam>();
    EXPECT_EQ(Listed<TypeParam>(), 2u);
    w.InFirst();
    EXPECT_EQ(Listed<TypeParam>(), 1u);
}

// If leaving used the current world's list, the first world would still list "Gone" through a
// pointer to a destroyed component, and "Hidden" as well. Only "Kept" may remain there, and
// "Other" must stay listed in the second.
TYPED_TEST(WorldListTest, LeavesItsOwnWorldsListWhicheverWorldIsCurrent) {
    TwoWorlds w;
    w.InFirst();
    auto* kept = GameObject::Create("Kept")->AddComponent<TypeParam>();
    auto* gone = GameObject::Create("Gone")->AddComponent<TypeParam>();
    auto* hidden = GameObject::Create("Hidden")->AddComponent<TypeParam>();
    w.InSecond();
    GameObject::Create("Other")->AddComponent<TypeParam>();
    // The first world's objects change while the second is current.
    w.first.world().DestroyImmediate(gone->gameObject());
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(Listed<TypeParam>(), 1u);
    w.InFirst();
    EXPECT_EQ(Listed<TypeParam>(), 1u);
    EXPECT_EQ(kept->isActiveAndEnabled(), true);
}

TEST(WorldStateTest, MainCameraIsTheCurrentWorlds) {
    TwoWorlds w;
    w.InFirst();
    auto* main = GameObject::Create("Main")->AddComponent<Camera>();
    main->gameObject()->set_tag("MainCamera");
    w.InSecond();
    EXPECT_EQ(Camera::main(), nullptr);
    w.InFirst();
    EXPECT_EQ(Camera::main(), main);
}

TEST(WorldStateTest, RenderSettingsAndScreenBelongToTheWorld) {
    TwoWorlds w;
    w.InFirst();
    // These values differ from the defaults, so a leak into the second world would show.
    RenderSettings::set_fog(true);
    RenderSettings::set_ambientMode(AmbientMode::Flat);
    QualitySettings::set_shadowDistance(20.f);
    Screen::SetSize(900, 1600);
    Screen::SetRenderResolution(450, 800);

    w.InSecond();
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::ambientMode(), AmbientMode::Skybox);
    ASSERT_TRUE(RenderSettings::skybox().has_value());
    EXPECT_EQ(QualitySettings::shadowDistance(), 150.f);
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
    EXPECT_EQ(Screen::renderHeight(), Screen::kDefaultHeight);
    // Now the leak is tested the other way: the second world's writes must not reach the first.
    RenderSettings::set_skybox(std::nullopt);
    Screen::SetSize(300, 300);

    w.InFirst();
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::ambientMode(), AmbientMode::Flat);
    EXPECT_TRUE(RenderSettings::skybox().has_value());
    EXPECT_EQ(QualitySettings::shadowDistance(), 20.f);
    EXPECT_EQ(Screen::width(), 900);
    EXPECT_EQ(Screen::renderWidth(), 450);
}

TEST(WorldStateTest, WithNoWorldTheDefaultsShowAndWritesGoNowhere) {
    {
        testing::TestWorld tw;
        Screen::SetSize(900, 1600);
        RenderSettings::set_fog(true);
    }
    // The inner scope has destroyed the only world. If one were still current, the checks below
    // would prove nothing.
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
    Screen::SetSize(10, 10);
    RenderSettings::set_fog(true);
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_TRUE(Camera::allCameras().empty());
    EXPECT_TRUE(Renderer::AllEnabled().empty());

    // A fresh world starts from the defaults, not from what the last one left.
    testing::TestWorld next;
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
    EXPECT_FALSE(RenderSettings::fog());
}

}  // namespace
}  // namespace engine
