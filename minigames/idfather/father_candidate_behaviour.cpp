/*
 * Moves the men of a level in and out on tweens and colours their clipboard lines. Move and Out
 * return at once and report through callbacks, so a caller must chain the next step there.
 * WrongItemHandler picks one man's ItemStage by index and marks its lines after a short delay.
 */
#include "minigames/idfather/father_candidate_behaviour.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/text_mesh.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(FatherCandidateBehaviour);
ENGINE_REGISTER_COMPONENT(WrongItemHandler);

void FatherCandidateBehaviour::RegisterOperations(
    engine::Operations<FatherCandidateBehaviour>& ops) {
    ops.Add("Animate", &FatherCandidateBehaviour::Animate);
}

void FatherCandidateBehaviour::Reflect(engine::Fields& f) {
    f.Field("Clipboard", Clipboard);
    f.Field("IsRealFather", IsRealFather);
    f.Field("_animator", _animator);
    f.Field("_body", _body);
}

void FatherCandidateBehaviour::Animate(const std::string& value) {
    if (auto* animator = _animator.get()) animator->SetTrigger(value);
}

void FatherCandidateBehaviour::Move(const engine::Vector3& position,
                                    std::function<void()> callback) {
    Animate("Walk");
    engine::Tween::Move(gameObject(), position, kWalkSeconds)
        .SetOnComplete([this, callback = std::move(callback)] {
            // Set before the callback, so an animation the callback starts is not overridden by
            // "Idle".
            Animate("Idle");
            if (callback) callback();
        });
}

// The steps are timed side by side from this call: the reaction at 0.35 seconds, hops from 1, the
// turn from 1.5 to 2, then the walk from 2 to 3.5. The callback comes at 2.5, so the next man can
// set off while this one is still leaving.
void FatherCandidateBehaviour::Out(const engine::Vector3& position, std::function<void()> callback,
                                   const std::string& animValue) {
    engine::GameObject* self = gameObject();
    engine::Tween::DelayedCall(self, kOutTriggerDelay, [this, animValue] { Animate(animValue); });
    engine::Tween::DelayedCall(self, kOutCallbackDelay, [callback = std::move(callback)] {
        if (callback) callback();
    });
    engine::Tween::MoveY(self, kHopHeight, kHopSeconds)
        .SetDelay(kHopDelay)
        .SetLoopPingPong(kHopCount);
    // The turn grows with the exit's x and takes its side from the sign: x = 30 gives -90, x = -30
    // gives 90.
    if (auto* body = _body.get())
        engine::Tween::RotateAround(body->gameObject(), {0.f, 1.f, 0.f}, -3.f * position.x,
                                    kTurnSeconds)
            .SetDelay(kTurnDelay);
    engine::Tween::Move(self, position, kWalkSeconds).SetDelay(kLeaveDelay).SetOnComplete([this] {
        // Waits for the walk to end, so he is not hidden on the way.
        gameObject()->SetActive(false);
    });
}

void ItemStage::Reflect(engine::Fields& f) {
    f.Field("_wrongItems", _wrongItems);
    f.Field("_trueItems", _trueItems);
}

// Wrong lines are struck through as well as coloured; MarkGreen changes the colour alone. Empty
// references are skipped.
void ItemStage::MarkRed() {
    for (auto& line : _wrongItems) {
        if (auto* text = line.get()) {
            text->fontStyle = engine::FontStyles::Strikethrough;
            text->set_color(kRed);
        }
    }
}

void ItemStage::MarkGreen() {
    for (auto& line : _trueItems)
        if (auto* text = line.get()) text->set_color(kGreen);
}

void WrongItemHandler::Reflect(engine::Fields& f) {
    f.Field("_stages", _stages);
}

void WrongItemHandler::MarkRed(int index) {
    MarkLater(index, true);
}

void WrongItemHandler::MarkGreen(int index) {
    MarkLater(index, false);
}

void WrongItemHandler::MarkLater(int index, bool red) {
    // Checked before the delay is scheduled, because the delayed call indexes _stages without a
    // check of its own.
    if (index < 0 || index >= static_cast<int>(_stages.size())) {
        engine::Log::Warning("WrongItemHandler: no item stage for candidate {} ({} stages)", index,
                             _stages.size());
        return;
    }
    engine::Tween::DelayedCall(gameObject(), kMarkDelay, [this, index, red] {
        auto& stage = _stages[static_cast<size_t>(index)];
        if (red)
            stage.MarkRed();
        else
            stage.MarkGreen();
    });
}

}  // namespace GameMechBehaviours::MiniGames
