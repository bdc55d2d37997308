/*
 * Runs the pairs through the desk by callbacks: IterateMother moves a pair up and shows the
 * buttons on arrival, and Stamp judges the pick and sends both women out. The real mother's exit
 * callback returns to IterateMother, which calls the next pair or reports the win. _index moves on
 * inside Stamp, ahead of that callback, and _isGameFinished stops the chain after a wrong pick.
 */
#include "minigames/idmother/id_mother_stamp_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "minigames/common/stamp_controller.h"
#include "minigames/idmother/id_mother_minigame_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(IDMotherStampManager);

namespace {
engine::Vector3 PositionOf(const engine::Ref<engine::Transform>& anchor) {
    if (auto* t = anchor.get()) return t->position();
    return {0.f, 0.f, 0.f};
}
}  // namespace

void IDMotherStampManager::MotherPositions::Reflect(engine::Fields& f) {
    f.Field("Standing", Standing);
    f.Field("Target", Target);
}

void IDMotherStampManager::RegisterOperations(engine::Operations<IDMotherStampManager>& ops) {
    ops.Add("Stamp", &IDMotherStampManager::Stamp);
    ops.Add("IterateMother", &IDMotherStampManager::IterateMother);
}

void IDMotherStampManager::Reflect(engine::Fields& f) {
    f.Field("_feedBackAnimator", _feedBackAnimator);
    f.Field("motherPositions", motherPositions);
    f.Field("_stampController", _stampController);
    f.Field("_decisionButtons", _decisionButtons);
}

void IDMotherStampManager::Initialize(std::vector<DoubleMothers> motherCandidates) {
    _motherCandidates = std::move(motherCandidates);
    // The listeners live as long as the buttons; a second initialisation must not double them.
    if (!_constructed) {
        _decisionButtons.Construct();
        _constructed = true;
    }
    IterateMother();
}

DoubleMothers* IDMotherStampManager::Current() {
    if (_index < 0 || _index >= static_cast<int>(_motherCandidates.size())) return nullptr;
    return &_motherCandidates[static_cast<size_t>(_index)];
}

void IDMotherStampManager::IterateMother() {
    // The real mother walks out after a wrong pick too, and her callback ends up here. On a last
    // pair it would otherwise report a win on top of the loss.
    if (_isGameFinished) return;
    if (_index >= static_cast<int>(_motherCandidates.size())) {
        if (auto* manager = IDMotherMinigameManager::Instance()) manager->Finish(false);
        return;
    }
    // Current() cannot be null at this point: _index starts at 0 and only grows, and the upper
    // bound has just been checked.
    Current()->Move(PositionOf(motherPositions.Standing), [this] { _decisionButtons.Show(); });
}

void IDMotherStampManager::Stamp(bool decision) {
    DoubleMothers* pair = Current();
    if (!pair) return;
    // The mark and the ink say "yes" whichever woman is picked.
    pair->Clipboard.Stamp(true);
    if (auto* stamp = _stampController.get()) stamp->Use(true);

    const DoubleMothers::Verdict verdict = pair->GetRealMother();
    // The pick names a side, so the truth is turned into a side as well. Picking right (false)
    // with the real mother on the right (false) is a correct pick.
    const bool realOnLeft =
        verdict.real && verdict.real->direction() == MotherCandidateBehaviour::Direction::Left;
    const bool right = decision == realOnLeft;
    const engine::Vector3 target = PositionOf(motherPositions.Target);
    // Only this exit carries the callback. If both did, IterateMother would run twice for one
    // pair, and the last pair would report the win twice.
    if (auto* real = verdict.real)
        real->Out(
            target, [this] { IterateMother(); },
            right ? "TrueMotherTrueChoice" : "TrueMotherWrongChoice");
    if (auto* other = verdict.other)
        other->Out(target, nullptr, right ? "WrongMotherTrueChoice" : "WrongMotherWrongChoice");

    if (auto* feedback = _feedBackAnimator.get()) feedback->SetTrigger(right ? "Right" : "Wrong");
    if (!right) {
        Managers::VibrationManager::Vibrate(HapticKind::Failure);
        if (auto* manager = IDMotherMinigameManager::Instance()) manager->Finish(true);
        _isGameFinished = true;
    }

    // Moves on at once so that the next clipboard can come in while the exit callback is still
    // pending; after the last pair there is none to bring.
    ++_index;
    if (auto* next = Current()) next->Clipboard.ComeIn();
}

}  // namespace GameMechBehaviours::MiniGames
