/*
 * Raises the banner-loaded event by hand and checks the strip's image after it. The first tests
 * build the object in code, while the last one lifts the authored object out of the main scene's
 * JSON and instantiates it alone, so that the layout data itself is tested.
 */
#include "services/ads/banner_background.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/testing/test_world.h"
#include "engine/ui/image.h"
#include "services/ads/i_ad_manager.h"
#include "services/boot/bramblecast.h"
#include "services/testing/recording_services.h"

namespace {

using engine::Json;

class BannerBackgroundTest : public ::testing::Test {
protected:
    // The object is inactive while its components are added, so that the Image is already there
    // when activation lets the strip look it up.
    BannerBackground* MakeStrip(bool active = true) {
        engine::GameObject* go = tw_.Make("BannerBackground");
        go->SetActive(false);
        go->AddComponent<engine::Image>();
        auto* strip = go->AddComponent<BannerBackground>();
        go->SetActive(active);
        return strip;
    }
    void BannerLoaded(const std::string& unit = "offline-banner") {
        Bramblecast::AdManager().OnBannerLoadedEvent.Raise(unit, 50.f);
    }

    // Members are built in this order and destroyed in reverse, so the world outlives the
    // recording services.
    engine::testing::TestWorld tw_;
    services::testing::RecordingServices services_;
};

TEST_F(BannerBackgroundTest, HiddenUntilABannerLoadsThenShownForGood) {
    BannerBackground* strip = MakeStrip();
    // This has to come before the first frame: Start copies the colour into the image once, and a
    // later change would not reach it.
    strip->backgroundColor = engine::Color(0.2f, 0.4f, 0.6f, 1.f);
    tw_.StepFrames(30);
    ASSERT_NE(strip->image(), nullptr);
    EXPECT_FALSE(strip->image()->enabled()) << "no banner yet";
    EXPECT_EQ(strip->image()->color(), engine::Color(0.2f, 0.4f, 0.6f, 1.f));

    BannerLoaded("any-unit");
    EXPECT_TRUE(strip->image()->enabled()) << "any banner unit counts";
    Bramblecast::AdManager().HideBanner("any-unit");
    Bramblecast::AdManager().DestroyBanner("any-unit");
    tw_.StepFrames(5);
    EXPECT_TRUE(strip->image()->enabled()) << "nothing hides it again";
}

TEST_F(BannerBackgroundTest, ABannerLoadedWhileDisabledIsMissedUntilALaterLoad) {
    BannerBackground* strip = MakeStrip();
    // One frame lets Start hide the image before the component is disabled, so the checks below
    // see only the effect of the loads.
    tw_.StepFrame();
    strip->set_enabled(false);
    BannerLoaded();
    strip->set_enabled(true);
    tw_.StepFrames(3);
    EXPECT_FALSE(strip->image()->enabled());
    BannerLoaded();
    EXPECT_TRUE(strip->image()->enabled());
}

// Finds the first object of that name in an authored tree.
Json* FindNamed(Json& object, const std::string& name) {
    // The search is depth first, with the object tested before its children. The returned pointer
    // leads into the caller's tree, so it is good only while that tree exists and is not
    // rearranged.
    if (object.value("name", "") == name) return &object;
    if (!object.contains("children")) return nullptr;
    for (Json& child : object["children"])
        if (Json* found = FindNamed(child, name)) return found;
    return nullptr;
}

TEST_F(BannerBackgroundTest, TheMainSceneAuthorsAWhiteStripAtTheBottomBehindTheBanner) {
    std::ifstream in(engine::Content::FilePath("scenes/main.json"));
    Json scene = Json::parse(in);
    Json* authored = nullptr;
    for (Json& root : scene["objects"])
        if ((authored = FindNamed(root, "BannerBackground"))) break;
    ASSERT_NE(authored, nullptr);
    engine::Content::AddTemplate("test/banner_background.json", {{"template", *authored}});
    engine::GameObject* go =
        engine::Content::Instantiate(engine::TemplateRef{"test/banner_background.json"});
    ASSERT_NE(go, nullptr);
    auto* rect = go->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Anchors and pivot at (0.5, 0) with a zero offset centre the strip on its parent's bottom
    // edge. Its 320 by 50 size matches the banner that BC_AdUtility requests at the bottom centre.
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.5f, 0.f));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(0.5f, 0.f));
    EXPECT_EQ(rect->pivot(), engine::Vector2(0.5f, 0.f));
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(320.f, 50.f));
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(0.f, 0.f));

    auto* strip = go->GetComponent<BannerBackground>();
    ASSERT_NE(strip, nullptr);
    tw_.StepFrame();
    EXPECT_FALSE(strip->image()->enabled());
    EXPECT_EQ(strip->image()->color(), engine::Color::White());
    EXPECT_FALSE(strip->image()->raycastTarget) << "taps go through, as around a banner";
    BannerLoaded();
    EXPECT_TRUE(strip->image()->enabled());
}

}  // namespace
