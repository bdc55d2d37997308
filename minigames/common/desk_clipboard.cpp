/*
 * Drives the board with delayed calls and depth tweens. After a verdict the mark shows at 0.33 s,
 * the slide starts 1 s later and ends at about 1.83 s; a board coming in waits 1.5 s and arrives
 * at 2 s.
 */
#include "minigames/common/desk_clipboard.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

void DeskClipboard::Reflect(engine::Fields& f) {
    f.Field("Board", Board);
    f.Field("Yes", Yes);
    f.Field("No", No);
}

void DeskClipboard::Stamp(bool yes) {
    engine::GameObject* board = Board.get();
    if (!board) return;
    // The mark is chosen now but held as a reference, and looked up again when the delay ends.
    engine::Ref<engine::GameObject> mark = yes ? Yes : No;
    engine::Ref<engine::GameObject> boardRef = Board;
    engine::Tween::DelayedCall(board, kMarkDelay, [this, mark, boardRef] {
        if (auto* m = mark.get()) m->SetActive(true);
        if (boardRef.get()) Pass();
    });
}

void DeskClipboard::Pass() {
    if (auto* board = Board.get())
        engine::Tween::MoveLocalZ(board, kAwayDepth, kSlideSeconds).SetDelay(kPassDelay);
}

void DeskClipboard::ComeIn() {
    engine::GameObject* board = Board.get();
    if (!board) return;
    board->SetActive(true);
    board->transform()->set_localPosition({0.f, 0.f, kAwayDepth});
    engine::Tween::MoveLocalZ(board, 0.f, kSlideSeconds).SetDelay(kComeInDelay);
}

}  // namespace GameMechBehaviours::MiniGames
