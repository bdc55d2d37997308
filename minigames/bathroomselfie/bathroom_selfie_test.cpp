// BathroomSelfie on its authored template: the chat, the strip's stops, the swipe judging and
// the faults around the authored lists.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/pointer.h"
#include "engine/testing/test_world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "minigames/bathroomselfie/bathroom_girl_behaviour.h"
#include "minigames/bathroomselfie/bathroom_selfie_minigame_manager.h"
#include "minigames/bathroomselfie/direction_arrow.h"
#include "minigames/bathroomselfie/selfie_gameplay_manager.h"
#include "minigames/bathroomselfie/swipe_detector.h"
#include "minigames/bathroomselfie/swipe_generation_behaviour.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Json;
using engine::Vector2;

constexpr const char* kTemplate = "templates/bathroomselfie/bathroom_selfie.json";

// The authored template with `patch` applied to the fields of one component type.
std::string Patched(const std::function<void(Json& fieldsByType, const std::string& type)>& patch) {
    std::ifstream in(engine::Content::FilePath(kTemplate));
    Json doc = Json::parse(in);
    std::function<void(Json&)> walk = [&](Json& o) {
        if (o.contains("components"))
            for (auto& c : o["components"]) patch(c["fields"], c["type"].get<std::string>());
        if (o.contains("children"))
            for (auto& c : o["children"]) walk(c);
    };
    walk(doc["template"]);
    engine::Content::AddTemplate("test/bathroom_selfie.json", doc);
    return "test/bathroom_selfie.json";
}

class BathroomSelfieTest : public ::testing::Test {
protected:
    void Start(const std::string& path = kTemplate) {
        auto* root = engine::Content::Instantiate(engine::TemplateRef{path});
        ASSERT_NE(root, nullptr);
        manager = root->GetComponent<BathroomSelfieMinigameManager>();
        ASSERT_NE(manager, nullptr);
        manager->ActivateMiniGame(0, false);
        tw.StepFrame();
        strip = root->GetComponentInChildren<SelfieGameplayManager>(true);
        gallery = root->GetComponentInChildren<PhotoGalleryCollection>(true);
        area = root->transform()
                   ->Find("Canvas/Gameplay/Strip/PointArea")
                   ->gameObject()
                   ->GetComponent<engine::Image>();
        ASSERT_TRUE(strip && gallery && area);
    }
    // Plays the chat until the strip runs.
    void PlayChat() {
        ASSERT_TRUE(StepUntil([this] { return strip->gameObject()->activeInHierarchy(); }, 10));
    }
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += tw.dt()) {
            if (done()) return true;
            tw.StepFrame();
        }
        return done();
    }
    // One touch: down, then each move as one drag event, then up.
    void Swipe(std::initializer_list<Vector2> moves) {
        Vector2 at{225.f, 400.f};
        engine::testing::Press(tw, at);
        for (const Vector2& m : moves) {
            at += m;
            engine::testing::DragTo(tw, at);
        }
        engine::testing::Release(tw);
    }
    engine::Color AreaColor() const { return area->color(); }
    SwipeGenerationBehaviour* Expected() const { return strip->swipeGeneration(); }

    engine::testing::TestWorld tw;
    BathroomSelfieMinigameManager* manager = nullptr;
    SelfieGameplayManager* strip = nullptr;
    PhotoGalleryCollection* gallery = nullptr;
    engine::Image* area = nullptr;
};

TEST(SwipeDetector, ClassifiesHorizontalFirst) {
    const struct {
        Vector2 delta;
        SwipeDirections expected;
    } cases[] = {
        {{25, 40}, SwipeDirections::Right}, {{-21, 90}, SwipeDirections::Left},
        {{0, 21}, SwipeDirections::Up},     {{-20, -30}, SwipeDirections::Down},
        {{15, 15}, SwipeDirections::Empty}, {{20, 20}, SwipeDirections::Empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x << ", " << c.delta.y);
        EXPECT_EQ(SwipeDetector::Classify(c.delta), c.expected);
    }
}

TEST_F(BathroomSelfieTest, TheChatComesFirstAndTheFirstArrowStopsForTheHand) {
    Start();
    EXPECT_FALSE(strip->gameObject()->activeInHierarchy());
    PlayChat();
    // About 1 + 1.5 + 2 + 1.5 s of chat and three pops.
    EXPECT_NEAR(engine::Time::time(), 6.45, 0.1);
    EXPECT_TRUE(strip->InputActive());
    ASSERT_TRUE(StepUntil([this] { return strip->Tutorial.IsTutoring; }, 2));
    const float stoppedAt = strip->StripX();
    tw.StepSeconds(1);
    EXPECT_EQ(strip->StripX(), stoppedAt);
    EXPECT_EQ(strip->CurrentArrow(), strip->Arrows()[0].get());

    // A wrong swipe only shakes the zone red; the stop stays.
    ASSERT_EQ(Expected()->GetDirection(), SwipeDirections::Up);
    Swipe({{0, -40}});
    EXPECT_EQ(AreaColor(), engine::Color::Red());
    EXPECT_TRUE(strip->Tutorial.IsTutoring);
    EXPECT_FALSE(strip->Arrows()[0]->IsHit());
    tw.StepSeconds(0.3);
    EXPECT_EQ(AreaColor(), engine::Color::White());

    Swipe({{0, 40}});
    EXPECT_TRUE(strip->Arrows()[0]->IsHit());
    EXPECT_FALSE(strip->Tutorial.IsTutoring);
    EXPECT_EQ(AreaColor(), engine::Color::Green());
    // Until the second stop the player waits.
    EXPECT_FALSE(strip->InputActive());
    EXPECT_EQ(Expected()->GetDirection(), SwipeDirections::Right);
    tw.StepSeconds(0.7);
    EXPECT_EQ(gallery->count(), 1);
    EXPECT_LT(strip->StripX(), stoppedAt);

    ASSERT_TRUE(StepUntil([this] { return strip->Tutorial.IsTutoring; }, 2));
    EXPECT_EQ(strip->CurrentArrow(), strip->Arrows()[1].get());
    // The stop hands the input over from its next frame.
    tw.StepFrame();
    EXPECT_TRUE(strip->InputActive());
    Swipe({{40, 0}});
    EXPECT_TRUE(strip->Arrows()[1]->IsHit());
    // After the second stop the input stays on.
    EXPECT_TRUE(strip->InputActive());
    tw.StepSeconds(2);
    EXPECT_FALSE(strip->Tutorial.IsTutoring);
}

TEST_F(BathroomSelfieTest, SlowDragsAreNeverJudgedAndUndecidedFlicksWaitForTheNextMove) {
    Start();
    PlayChat();
    ASSERT_TRUE(StepUntil([this] { return strip->Tutorial.IsTutoring; }, 2));
    // Twelve moves of 5 px: a whole swipe's length, none of it long enough in one event.
    Swipe({{0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}});
    EXPECT_FALSE(strip->Arrows()[0]->IsHit());
    EXPECT_EQ(AreaColor(), engine::Color::White());
    // (15, 15) decides nothing; the same touch's next move does.
    Swipe({{15, 15}, {0, 30}});
    EXPECT_TRUE(strip->Arrows()[0]->IsHit());
}

TEST_F(BathroomSelfieTest, OutOfZoneSwipesAreWrongOncePerTouchAndTheShakeIsNotRestarted) {
    Start(Patched([](Json& fields, const std::string& type) {
        if (type == "SelfieGameplayManager") fields["Tutorial"] = {{"Total", 2}};
    }));
    PlayChat();
    ASSERT_TRUE(StepUntil([this] { return !strip->InZone() && strip->StripX() < -10; }, 2));
    const float restX = area->transform()->localPosition().x;
    engine::testing::Press(tw, {225, 400});
    engine::testing::DragTo(tw, {225, 440});
    EXPECT_EQ(AreaColor(), engine::Color::Red());
    tw.StepSeconds(0.25);
    EXPECT_EQ(AreaColor(), engine::Color::White());
    // The rest of that touch is not judged again.
    engine::testing::DragTo(tw, {225, 480});
    EXPECT_EQ(AreaColor(), engine::Color::White());
    engine::testing::Release(tw);

    // A wrong swipe in a new touch during the shake: red again, the shake runs on to its end.
    ASSERT_TRUE(StepUntil([this] { return !strip->InZone(); }, 2));
    Swipe({{0, 40}});
    tw.StepSeconds(0.08);
    Swipe({{0, 40}});
    EXPECT_EQ(AreaColor(), engine::Color::Red());
    tw.StepSeconds(0.15);
    EXPECT_EQ(AreaColor(), engine::Color::White());
    EXPECT_FLOAT_EQ(area->transform()->localPosition().x, restX);
}

TEST_F(BathroomSelfieTest, TheStripEndsAfterAbout15Point4SecondsAtSpeed180) {
    Start(Patched([](Json& fields, const std::string& type) {
        if (type == "SelfieGameplayManager") fields["Tutorial"] = {{"Total", 2}};
    }));
    PlayChat();
    const double started = engine::Time::time();
    ASSERT_TRUE(StepUntil([this] { return manager->GameFinished(); }, 20));
    EXPECT_NEAR(engine::Time::time() - started, 2770.0 / 180.0, 0.05);
    // Missed arrows cost only their photos: the level is won.
    bool won = false;
    manager->Finished.Add([&](bool success, const FinishParameters&) { won = success; });
    tw.StepSeconds(2.1);
    EXPECT_TRUE(won);
    EXPECT_EQ(gallery->count(), 0);
}

TEST_F(BathroomSelfieTest, AtASlowScrollTheSecondStopNeverFallsOnTheArrowJustHit) {
    Start(Patched([](Json& fields, const std::string& type) {
        if (type == "SelfieGameplayManager") fields["_flowSpeed"] = 30;
    }));
    PlayChat();
    ASSERT_TRUE(StepUntil([this] { return strip->Tutorial.IsTutoring; }, 8));
    Swipe({{0, 40}});
    ASSERT_TRUE(strip->Arrows()[0]->IsHit());
    // 0.8 s on, still inside arrow 0's zone: no stop there, the strip scrolls on.
    tw.StepSeconds(1.0);
    EXPECT_FALSE(strip->Tutorial.IsTutoring);
    const float x = strip->StripX();
    tw.StepSeconds(0.5);
    EXPECT_LT(strip->StripX(), x);
    ASSERT_TRUE(StepUntil([this] { return strip->Tutorial.IsTutoring; }, 8));
    EXPECT_EQ(strip->CurrentArrow(), strip->Arrows()[1].get());
    EXPECT_FALSE(strip->Arrows()[1]->IsHit());
}

TEST_F(BathroomSelfieTest, DirectionsReadOffArrowsWithinAToleranceAndStayInsideTheList) {
    // Three directions for fifteen arrows: the reading stops at the list's end, each time.
    engine::testing::ExpectError shortList(
        "SwipeGenerationBehaviour: 15 arrows but only 3 directions");
    Start(Patched([](Json& fields, const std::string& type) {
        if (type == "SwipeGenerationBehaviour")
            fields["_angles"] = Json::array({"Empty", "Empty", "Empty"});
    }));
    PlayChat();
    tw.StepFrame();
    // Arrows 0, 1, 2 are authored Up, Right, Left.
    const std::vector<SwipeDirections> three{SwipeDirections::Up, SwipeDirections::Right,
                                             SwipeDirections::Left};
    EXPECT_EQ(Expected()->angles(), three);

    // A quarter turn that reads back a hair off still counts; an odd angle keeps the entry.
    strip->Arrows()[0]->transform()->set_localRotation(engine::Quat::Euler(0, 0, -90.0001f));
    strip->Arrows()[2]->transform()->set_localRotation(engine::Quat::Euler(0, 0, 45));
    Expected()->DirectionAssigner();
    EXPECT_EQ(Expected()->angles()[0], SwipeDirections::Right);
    EXPECT_EQ(Expected()->angles()[2], SwipeDirections::Left);
}

TEST_F(BathroomSelfieTest, APhotoPastTheLastSlotIsReportedAndSkipped) {
    Start(Patched([](Json& fields, const std::string& type) {
        if (type == "PhotoGalleryCollection")
            fields["_photos"] =
                Json::array({"/BathroomSelfie/Canvas/Gameplay/Gallery/Photo0#Image"});
    }));
    gallery->AddCollection(3);
    auto* slot = gallery->transform()->Find("Photo0")->gameObject()->GetComponent<engine::Image>();
    EXPECT_TRUE(slot->enabled());
    EXPECT_EQ(slot->sprite()->name(), "selfie_photo_3");
    engine::testing::ExpectError full("PhotoGalleryCollection: no slot left for photo 2");
    gallery->AddCollection(0);
    EXPECT_EQ(gallery->count(), 1);
    EXPECT_EQ(slot->sprite()->name(), "selfie_photo_3");
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
