// Suspicious_Partner in the shipped main scene, played with the stick by scripted drags.
#include <gtest/gtest.h>

#include "core/input/joystick_ratio_input_manager.h"
#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "minigames/suspiciouspartner/mercek_detector.h"
#include "minigames/suspiciouspartner/mercek_movement.h"
#include "minigames/suspiciouspartner/suspicious_partner_level.h"
#include "minigames/suspiciouspartner/suspicious_partner_mini_game.h"
#include "minigames/suspiciouspartner/suspicious_partner_object.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

class SuspiciousPartnerMainSceneTest : public ::testing::Test {
protected:
    SuspiciousPartner_MiniGame* Game() {
        // Null when no game runs or another kind is active; Reveal uses the result unchecked, so a
        // test must check it first.
        return dynamic_cast<SuspiciousPartner_MiniGame*>(play.Game());
    }

    // Drags the stick so the lens stands in front of the piece, and holds it there until the
    // piece is revealed.
    void Reveal(SuspiciousPartner_Object* piece) {
        auto* lens = Game()->Gameplay()->Mercek();
        auto* movement = lens->Movement();
        // The movement works in the space of the lens's parent, so the piece's world position is
        // brought there first.
        const engine::Vector3 local =
            lens->transform()->parent()->InverseTransformPoint(piece->transform()->position());
        const engine::Vector3 mid = movement->PositionFor({0.f, 0.f}),
                              one = movement->PositionFor({1.f, 1.f});
        // Inverts PositionFor: with the middle at 1 and the far end at 4, a piece at 2.5 needs
        // ratio 0.5. Both ranges must be wider than zero.
        const engine::Vector2 ratio{(local.x - mid.x) / (one.x - mid.x),
                                    (local.y - mid.y) / (one.y - mid.y)};
        auto* stick = Game()
                          ->transform()
                          ->Find("Canvas/TouchArea")
                          ->gameObject()
                          ->GetComponent<JoystickRatio_InputManager>();
        const engine::Vector2 from{engine::Screen::width() / 2.f, engine::Screen::height() / 2.f};
        // The ratio times the pad's radius is the drag in screen units. 1.8 leaves time for the
        // lens to travel and for the ring's 1.1 s fill.
        play.Hold(from, from + ratio * stick->dpadRadius(), 1.8);
        tw.StepSeconds(0.5);
        // A failed ASSERT leaves only this helper, so the test goes on to the next piece.
        ASSERT_TRUE(piece->Revealed()) << piece->gameObject()->name() << " was not revealed";
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    // Built from tw, so it must stay declared after it.
    minigames::testing::MainScenePlay play{tw};
};

TEST_F(SuspiciousPartnerMainSceneTest, RevealingEveryPieceWins) {
    ASSERT_TRUE(play.StartAt("Ca")) << "Ca did not start";
    // Read before playing, as the checks at the end compare against the level that was played.
    const int index = play.LevelIndex();
    ASSERT_NE(Game(), nullptr);
    auto* level = Game()->Gameplay()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    // Just over the detector's 2 s kEnableDelay; an earlier drag would find the lens switched off.
    tw.StepSeconds(2.2);  // the lens wakes up
    for (auto& piece : level->EvidenceList()) Reveal(piece.get());
    // The limit of 6 has to cover the 2.5 s finish delay before the popup.
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_GT(play.SavedLevel(), index);
    ASSERT_TRUE(play.StepUntil([&] { return play.LevelIndex() == index + 1; }, 10))
        << "the next level did not start";
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
