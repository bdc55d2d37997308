/*
 * Sets up a 450 by 800 screen with one canvas and one button whose clicks raise gamePresses, so a
 * test can tell whether a press got through to the game.
 */
#include "sdk/testing/screen_fixture.h"

#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "sdk/mediation/mediation.h"

namespace sdk::testing {

ScreenFixture::ScreenFixture() {
    engine::Screen::SetSize(450, 800);
    Mediation::Settings().screens = true;
    auto* canvas = engine::GameObject::CreateWithRect("GameCanvas")->AddComponent<engine::Canvas>();
    auto* go = engine::GameObject::CreateWithRect("GameButton", canvas->transform());
    auto* rect = static_cast<engine::RectTransform*>(go->transform());
    // Anchors from corner to corner with a zero size delta stretch the button over the whole
    // canvas.
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({1, 1});
    rect->set_sizeDelta({0, 0});
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>()->onClick.Add([this] { ++gamePresses; });
}

}  // namespace sdk::testing
