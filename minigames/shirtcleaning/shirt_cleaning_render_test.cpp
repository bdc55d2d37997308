// The shirt as the GL renderer draws it: a dab must change the frame, not only the texture.
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/sdl_backend.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/paint/nearby_hit_painter.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/test_world.h"
#include "minigames/shirtcleaning/shirt_cleaning_minigame_manager.h"

namespace GameMechBehaviours::MiniGames {
namespace {

// Compares one pixel of the rendered frame before and after a single dab, with the position taken
// from the shirt's own transform and camera.
TEST(ShirtCleaningRender, ASprayDabTurnsTheLipstickOnScreenToFoam) {
    engine::testing::TestWorld tw;
    constexpr int kW = 225, kH = 400;
    auto backend = engine::SdlBackend::Create(engine::SdlBackend::Headless(kW, kH));
    ASSERT_NE(backend, nullptr);
    auto* game = engine::Instantiate<ShirtCleaningMinigameManager>(
        engine::TemplateRef{"templates/shirtcleaning/shirt_cleaning.json"});
    ASSERT_NE(game, nullptr);
    game->ActivateMiniGame(0, false);
    auto find = [&](const char* path) { return game->transform()->Find(path)->gameObject(); };
    // Steps the world and presents before reading, so the pixels include changes made just before
    // the call.
    auto frame = [&] {
        tw.StepFrame();
        backend->Present();
        int w = 0, h = 0;
        return backend->ReadFrame(w, h);
    };
    // The upper-left mark, where the spray's nozzle will dab.
    const engine::Vector3 mark =
        find("Man/Body/Shirt")->transform()->TransformPoint({-0.195f, 0.086f, 0});
    const engine::Vector3 screen = game->MiniGameCamera()->WorldToScreenPoint(mark);
    // The engine's screen may differ in size from the 225 x 400 frame, so the point is rescaled:
    // half the screen's width gives int(112.5) = 112.
    const int x = int(screen.x * kW / float(engine::Screen::width()));
    const int y = int(screen.y * kH / float(engine::Screen::height()));
    ASSERT_TRUE(x > 0 && x < kW && y > 0 && y < kH) << x << "," << y;

    // Pixels lie row by row: (10, 2) is index 2 * 225 + 10 = 460. The range check above keeps the
    // index inside the frame.
    const engine::Color32 before = frame()[size_t(y) * kW + x];
    // Checked before the dab, so a misplaced sample point fails here and isn't mistaken for a
    // failed dab.
    EXPECT_GT(before.r, before.g + 80) << "the lipstick is not where the test looks";

    auto* nozzle = find("Tools/Holder/Spray/Nozzle")->GetComponent<engine::NearbyHitPainter>();
    nozzle->transform()->set_position(mark + engine::Vector3(0, 0, -0.05f));
    ASSERT_NE(nozzle->HitNow(), nullptr);
    // The tool out of the way, so the frame shows the shirt there.
    find("Tools/Holder")->SetActive(false);
    const engine::Color32 after = frame()[size_t(y) * kW + x];
    // Foam must raise green and blue by more than 80 each.
    EXPECT_GT(after.g, before.g + 80) << "the dab changed the texture but not the frame";
    EXPECT_GT(after.b, before.b + 80);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
