/*
 * Drives the desk as a chain of callbacks rather than a per-frame update. Initialize starts
 * IterateFather, whose Move callback shows the buttons; Stamp then sends the man out with a
 * callback that leads back to IterateFather. Both share _index, which Stamp advances at once,
 * while the next man is called up only when the exit callback runs. Running off the end of the
 * list calls Finish(false), and a wrong verdict calls Finish(true).
 */
#include "minigames/idfather/stamp_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "minigames/common/stamp_controller.h"
#include "minigames/idfather/father_candidate_behaviour.h"
#include "minigames/idfather/id_father_minigame_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(StampManager);

namespace {
engine::Vector3 PositionOf(const engine::Ref<engine::Transform>& anchor) {
    // An unset anchor gives (0, 0, 0) instead of a null dereference.
    if (auto* t = anchor.get()) return t->position();
    return {0.f, 0.f, 0.f};
}
}  // namespace

void StampManager::FatherPositions::Reflect(engine::Fields& f) {
    f.Field("Standing", Standing);
    f.Field("Real", Real);
    f.Field("Fake", Fake);
}

void StampManager::RegisterOperations(engine::Operations<StampManager>& ops) {
    ops.Add("Stamp", &StampManager::Stamp);
    ops.Add("IterateFather", &StampManager::IterateFather);
}

void StampManager::Reflect(engine::Fields& f) {
    f.Field("_feedBackAnimator", _feedBackAnimator);
    f.Field("_fatherPositions", _fatherPositions);
    f.Field("_stampController", _stampController);
    f.Field("_decisionButtons", _decisionButtons);
}

void StampManager::Initialize(std::vector<engine::Ref<FatherCandidateBehaviour>> fatherCandidates,
                              engine::Ref<WrongItemHandler> wrongItemHandler) {
    _fatherCandidates = std::move(fatherCandidates);
    _wrongItemHandler = wrongItemHandler;
    // The listeners live as long as the buttons; a second initialisation must not double them.
    if (!_constructed) {
        _decisionButtons.Construct();
        _constructed = true;
    }
    IterateFather();
}

FatherCandidateBehaviour* StampManager::Current() const {
    // After the last man is judged _index equals the list size, so null is the normal answer at
    // the end of the list, and Stamp then does nothing.
    if (_index < 0 || _index >= static_cast<int>(_fatherCandidates.size())) return nullptr;
    return _fatherCandidates[static_cast<size_t>(_index)].get();
}

void StampManager::IterateFather() {
    // The exit callback still arrives after a wrong verdict. Without this check it would call up
    // another man, or, if the wrong verdict fell on the last one, report Finish(false) after
    // Finish(true).
    if (_isGameFinished) return;
    if (_index >= static_cast<int>(_fatherCandidates.size())) {
        if (auto* manager = IDFatherMinigameManager::Instance()) manager->Finish(false);
        return;
    }
    auto* candidate = Current();
    if (!candidate) return;
    candidate->Move(PositionOf(_fatherPositions.Standing), [this] { _decisionButtons.Show(); });
}

void StampManager::Stamp(bool decision) {
    auto* candidate = Current();
    if (!candidate) return;
    candidate->Clipboard.Stamp(decision);
    if (auto* stamp = _stampController.get()) stamp->Use(decision);

    const bool isReal = candidate->IsRealFather;
    const bool right = decision == isReal;
    // The second half of the trigger name follows the stamp, not its correctness: rejecting a man
    // who is not the father gives "WrongFatherWrongChoice" although right is true.
    const char* trigger = decision ? (isReal ? "TrueFatherTrueChoice" : "WrongFatherTrueChoice")
                                   : (isReal ? "TrueFatherWrongChoice" : "WrongFatherWrongChoice");
    const auto& anchor = decision ? _fatherPositions.Real : _fatherPositions.Fake;
    candidate->Out(
        PositionOf(anchor), [this] { IterateFather(); }, trigger);

    auto* items = _wrongItemHandler.get();
    auto* feedback = _feedBackAnimator.get();
    if (right) {
        if (items) items->MarkGreen(_index);
        if (feedback) feedback->SetTrigger("Right");
    } else {
        if (items) items->MarkRed(_index);
        if (feedback) feedback->SetTrigger("Wrong");
        Managers::VibrationManager::Vibrate(HapticKind::Failure);
        if (auto* manager = IDFatherMinigameManager::Instance()) manager->Finish(true);
        _isGameFinished = true;
    }

    // Must come after the marks above, which use the index of the man just judged. The next
    // clipboard comes in from here, without waiting for the exit callback.
    ++_index;
    if (auto* next = Current()) next->Clipboard.ComeIn();
}

}  // namespace GameMechBehaviours::MiniGames
