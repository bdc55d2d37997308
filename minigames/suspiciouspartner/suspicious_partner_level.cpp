/*
 * Counts reveals and ends the round at the last one. InitLevel resets the count and hands each
 * piece this level; OneMoreObjectSeen then updates the boxes and, when due, calls FinishGameplay.
 */
#include "minigames/suspiciouspartner/suspicious_partner_level.h"

#include "minigames/suspiciouspartner/suspicious_partner_gameplay.h"
#include "minigames/suspiciouspartner/suspicious_partner_object.h"
#include "minigames/suspiciouspartner/ui_objects_handler.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(SuspiciousPartner_Level);

void SuspiciousPartner_Level::Reflect(engine::Fields& f) {
    f.Field("_suspectIs", _suspectIs);
    f.Field("_evidenceList", _evidenceList);
}

void SuspiciousPartner_Level::InitLevel(SuspiciousPartner_Gameplay* gameplay) {
    _gameplay = engine::Ref<SuspiciousPartner_Gameplay>(gameplay);
    _currentEvidenceSeen = 0;
    for (auto& evidence : _evidenceList)
        if (auto* e = evidence.get()) e->InitObject(this);
}

void SuspiciousPartner_Level::OneMoreObjectSeen(StateOfSuspicion status) {
    auto* gameplay = _gameplay.get();
    // The count before the increment is the box index, so boxes follow the order of reveal: three
    // pieces use 0, 1 and 2, and the third brings the count to 3 and the verdict.
    if (gameplay && gameplay->UIObjects())
        gameplay->UIObjects()->OneMoreObjectSeen(_currentEvidenceSeen, status);
    ++_currentEvidenceSeen;
    if (_currentEvidenceSeen == static_cast<int>(_evidenceList.size()) && gameplay)
        gameplay->FinishGameplay(_suspectIs);
}

}  // namespace GameMechBehaviours::MiniGames
