// The shipped main scene with BathroomSelfie first in the level order, played by a script that
// reads the screen: the arrow inside the ring and the way it points.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/levels/level_ids.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/ui/tutorial_manager.h"
#include "core/ui/ui_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/pointer.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "minigames/bathroomselfie/bathroom_girl_behaviour.h"
#include "minigames/bathroomselfie/bathroom_selfie_minigame_manager.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Json;
using engine::Vector2;

class BathroomSelfieMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::UseInMemory();
        GameConfig::SetLevelOrder({LevelIDs::Wa, LevelIDs::Ba});
        std::ifstream in(engine::Content::FilePath("scenes/main.json"));
        Json scene = Json::parse(in);
        engine::Content::AddTemplate("test/main_scene.json", {{"template", scene["objects"][0]}});
        ASSERT_NE(engine::Content::Instantiate(engine::TemplateRef{"test/main_scene.json"}),
                  nullptr);
    }
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += tw.dt()) {
            if (done()) return true;
            tw.StepFrame();
        }
        return done();
    }
    MiniGameManager* Current() { return Managers::MiniGameSystemManager::CurrentMiniGameManager(); }
    BathroomSelfieMinigameManager* Selfie() {
        return dynamic_cast<BathroomSelfieMinigameManager*>(Current());
    }
    engine::Transform* Find(const std::string& path) {
        return Selfie() ? Selfie()->transform()->Find(path) : nullptr;
    }

    // What a player sees: an arrow still showing inside the ring, and where it points.
    std::optional<Vector2> ArrowInRing() {
        engine::Transform* ring = Find("Canvas/Gameplay/Strip/PointArea");
        engine::Transform* arrows = Find("Canvas/Gameplay/Strip/Arrows");
        if (!ring || !arrows) return std::nullopt;
        for (int i = 0; i < arrows->childCount(); ++i) {
            engine::Transform* arrow = arrows->GetChild(i);
            auto* image = arrow->gameObject()->GetComponent<engine::Image>();
            if (!image || image->color().a < 0.5f) continue;
            if (std::fabs(arrow->position().x - ring->position().x) > 24.f) continue;
            // The arrow's picture points up; its turn about z says where it points now.
            const engine::Vector3 up = arrow->rotation() * engine::Vector3(0, 1, 0);
            return Vector2(std::round(up.x), std::round(up.y));
        }
        return std::nullopt;
    }
    bool InputOn() {
        engine::Transform* input = Find("Canvas/Gameplay/Input");
        return input && input->gameObject()->GetComponent<engine::Image>()->raycastTarget;
    }
    void Swipe(Vector2 direction) {
        const Vector2 from{225.f, 300.f};
        engine::testing::Press(tw, from);
        engine::testing::DragTo(tw, from + direction * 45.f, 0, 2);
        engine::testing::Release(tw);
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
};

TEST_F(BathroomSelfieMainSceneTest, SwipingEveryArrowTakesAllThePhotosAndWinsTheLevel) {
    ASSERT_TRUE(StepUntil([this] { return Selfie() != nullptr; }, 10)) << "Wa did not start";
    const int first = Managers::GameDataManager::CurrentLevel();
    auto* gallery = Selfie()->GetComponentInChildren<PhotoGalleryCollection>(true);
    ASSERT_NE(gallery, nullptr);

    int swipes = 0;
    bool handShown = false;
    while (!Selfie()->GameFinished() && engine::Time::time() < 60) {
        handShown = handShown || Managers::TutorialManager::LastHand().has_value();
        if (auto direction = ArrowInRing(); direction && InputOn()) {
            Swipe(*direction);
            ++swipes;
        } else {
            tw.StepFrame();
        }
    }
    ASSERT_TRUE(Selfie()->GameFinished()) << "the strip never ended";
    EXPECT_TRUE(handShown) << "the first arrows stop with the tutorial hand";
    EXPECT_EQ(swipes, 15) << "one swipe per arrow";
    tw.StepSeconds(0.8);
    EXPECT_EQ(gallery->count(), 15);

    ASSERT_TRUE(StepUntil(
        [] { return Managers::UIManager::ActivePopupType() == PopupTypes::LevelEndPopup; }, 6));
    ASSERT_TRUE(StepUntil(
        [this] { return Current() && Current()->GameType() == MiniGameTypes::IDFather; }, 10))
        << "Ba did not follow";
    EXPECT_GT(Managers::GameDataManager::CurrentLevel(), first);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
