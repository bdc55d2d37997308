/*
 * Checks the render settings, quality settings and environment update count through their static
 * accessors. The settings belong to the current world, so each test builds a TestWorld before
 * touching them and a fresh world starts from the defaults. The capture test takes a copy,
 * overwrites the settings and applies the copy again, while the fog and sky tests compare computed
 * results with values worked out by hand.
 */
#include "engine/render/render_settings.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"

namespace engine {
namespace {

TEST(RenderSettingsTest, ReplaceThenRestoreFromACapture) {
    testing::TestWorld tw;
    Light* sun = tw.MakeWith<Light>("Sun");
    RenderSettings::set_sun(sun);
    // The sun is the one value changed before the capture, so getting it back later shows that
    // Apply restores the copy and not merely the defaults.
    const RenderSettingsState scene = RenderSettings::Capture();

    Material sky(Color(1, 0, 0, 1), "Red sky");
    sky.shader = "Skybox/Color";
    Light* other = tw.MakeWith<Light>("Other sun");
    RenderSettings::set_skybox(sky);
    RenderSettings::set_sun(other);
    RenderSettings::set_ambientMode(AmbientMode::Flat);
    RenderSettings::set_ambientLight(Color(0.1f, 0.2f, 0.3f, 1));
    RenderSettings::set_fog(true);
    RenderSettings::set_fogMode(FogMode::Linear);
    RenderSettings::set_fogColor(Color::Gray());
    RenderSettings::set_fogStartDistance(2);
    RenderSettings::set_fogEndDistance(20);
    RenderSettings::set_fogDensity(0.5f);
    QualitySettings::set_shadowDistance(30);

    EXPECT_EQ(RenderSettings::skybox()->name, "Red sky");
    EXPECT_EQ(RenderSettings::sun(), other);
    // In Flat mode, with the intensity still at 1, the ambient light comes back exactly as it was
    // set.
    EXPECT_EQ(RenderSettings::EffectiveAmbient(), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 30);

    // The shadow distance is not part of RenderSettingsState, so it is not among the values
    // checked after this.
    RenderSettings::Apply(scene);
    EXPECT_EQ(RenderSettings::skybox()->name, "Default-Skybox");
    EXPECT_EQ(RenderSettings::sun(), sun);
    EXPECT_EQ(RenderSettings::ambientMode(), AmbientMode::Skybox);
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::ExponentialSquared);
}

TEST(RenderSettingsTest, SunReadsNullOnceItsObjectIsGone) {
    testing::TestWorld tw;
    Light* sun = tw.MakeWith<Light>("Sun");
    RenderSettings::set_sun(sun);
    // From here on `sun` dangles and may not be dereferenced; the settings must notice the loss
    // themselves.
    DestroyImmediate(sun->gameObject());
    EXPECT_EQ(RenderSettings::sun(), nullptr);
}

TEST(RenderSettingsTest, StaticResetRestoresDefaults) {
    {
        // The inner scope ends this world before the next one is built, so nothing set here may
        // carry over.
        testing::TestWorld tw;
        RenderSettings::set_fog(true);
        RenderSettings::set_skybox(std::nullopt);
        QualitySettings::set_shadowDistance(1);
        DynamicGI::UpdateEnvironment();
        EXPECT_EQ(DynamicGI::environmentUpdateCount(), 1);
    }
    testing::TestWorld next;
    EXPECT_FALSE(RenderSettings::fog());
    ASSERT_TRUE(RenderSettings::skybox().has_value());
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 150);
    EXPECT_EQ(DynamicGI::environmentUpdateCount(), 0);
}

TEST(RenderSettingsTest, FogFactorByMode) {
    testing::TestWorld tw;
    EXPECT_EQ(RenderSettings::FogFactor(1000), 0.f);  // fog off
    RenderSettings::set_fog(true);
    RenderSettings::set_fogStartDistance(10);
    RenderSettings::set_fogEndDistance(30);
    RenderSettings::set_fogDensity(0.1f);
    struct Case {
        FogMode mode;
        float distance;
        float expected;
    };
    // Linear fog runs from 10 to 30, so 20 gives (20 - 10) / (30 - 10) = 0.5, and 5 and 40 clamp
    // to 0 and 1. With density 0.1, distance 10 makes the exponent 1 in both exponential modes; at
    // 20 the squared mode has (0.1 x 20)^2 = 4.
    const Case cases[] = {
        {FogMode::Linear, 5, 0.f},          {FogMode::Linear, 20, 0.5f},
        {FogMode::Linear, 40, 1.f},         {FogMode::Exponential, 10, 1 - std::exp(-1.f)},
        {FogMode::ExponentialSquared, 10, 1 - std::exp(-1.f)},
        {FogMode::ExponentialSquared, 20, 1 - std::exp(-4.f)},
    };
    for (const Case& c : cases) {
        RenderSettings::set_fogMode(c.mode);
        EXPECT_NEAR(RenderSettings::FogFactor(c.distance), c.expected, 1e-5f)
            << "mode " << int(c.mode) << " at " << c.distance;
    }
}

TEST(RenderSettingsTest, GradientSkyBlendsFromHorizonToTop) {
    testing::TestWorld tw;
    Material sky;
    sky.shader = "Skybox/Gradient";
    sky.SetColor("_TopColor", Color::Blue());
    sky.SetColor("_BottomColor", Color::White());
    RenderSettings::set_skybox(sky);
    EXPECT_EQ(RenderSettings::SkyColor(1.f, Color::Black()), Color::Blue());
    EXPECT_EQ(RenderSettings::SkyColor(-0.5f, Color::Black()), Color::White());
    // With no skybox the fallback comes back; red differs from both gradient colours, so a stale
    // sky would show up.
    RenderSettings::set_skybox(std::nullopt);
    EXPECT_EQ(RenderSettings::SkyColor(1.f, Color::Red()), Color::Red());
}

}  // namespace
}  // namespace engine
