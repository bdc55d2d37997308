/*
 * Steps through the authored answers and turns the verdicts on them into an ending. IterateMessage
 * shows one answer per call, and OnDecisionAnimation counts the verdict in _score and hides the
 * bubble without moving on. The call after the last answer leads through EndInterrogation to
 * FinishAnimation, which reports the result to the manager.
 */
#include "minigames/liedetector/victim.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "minigames/liedetector/lie_detector_minigame_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(Victim);

void Victim::Reflect(engine::Fields& f) {
    f.Field("animator", animator);
    f.Field("_answer", _answer);
    f.Field("_answers", _answers);
    f.Field("_bubble", _bubble);
}

void Victim::Trigger(const char* name) {
    if (auto* a = animator.get()) a->SetTrigger(name);
}

void Victim::IterateMessage() {
    if (_gameFinished) return;
    // With two answers, the first two calls show them and leave _index at 2; the third ends the
    // interrogation.
    if (_index < static_cast<int>(_answers.size())) {
        PopBubble();
        if (auto* text = _answer.get()) text->set_text(_answers[static_cast<size_t>(_index)]);
        ++_index;
        return;
    }
    EndInterrogation();
}

void Victim::EndInterrogation() {
    if (_gameFinished) return;
    // Set first: the finish may reach back into this victim.
    _gameFinished = true;
    // A tie cheers: one believe and one disbelieve give 0, as does ending before any verdict.
    FinishAnimation(_score >= 0);
}

void Victim::OnDecisionAnimation(bool believe) {
    _score += believe ? 1 : -1;
    Trigger(believe ? "Relax" : "Shake");
    DeactiveBubble();
}

void Victim::FinishAnimation(bool condition) {
    Trigger(condition ? "EndCheering" : "EndCrying");
    if (auto* manager = LieDetectorMinigameManager::Instance()) manager->Finish(condition);
}

void Victim::PopBubble() {
    // The bubble is drawn mirrored on both axes; its content is authored to read right so.
    if (auto* bubble = _bubble.get())
        engine::Tween::Scale(bubble, {-1.f, -1.f, 1.f}, kBubbleSeconds)
            .SetEase(engine::Ease::OutBack);
}

void Victim::DeactiveBubble() {
    // Only the scale shrinks; the object stays active, so PopBubble can grow it again.
    if (auto* bubble = _bubble.get())
        engine::Tween::Scale(bubble, {0.f, 0.f, 0.f}, kBubbleSeconds).SetEase(engine::Ease::InBack);
}

}  // namespace GameMechBehaviours::MiniGames
