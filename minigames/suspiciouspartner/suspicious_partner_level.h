/*
 * Declares the level's data and its reveal counter, with InitLevel to be called before any reveal
 * is reported.
 */
#pragma once
// One level: its pieces of evidence and the verdict they lead to once all are revealed.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "minigames/suspiciouspartner/state_of_suspicion.h"

namespace GameMechBehaviours::MiniGames {

class SuspiciousPartner_Gameplay;
class SuspiciousPartner_Object;

class SuspiciousPartner_Level : public engine::Script {
    ENGINE_COMPONENT(SuspiciousPartner_Level)
public:
    void InitLevel(SuspiciousPartner_Gameplay* gameplay);
    void OneMoreObjectSeen(StateOfSuspicion status);

    StateOfSuspicion SuspectIs() const { return _suspectIs; }
    const std::vector<engine::Ref<SuspiciousPartner_Object>>& EvidenceList() const {
        return _evidenceList;
    }
    int CurrentEvidenceSeen() const { return _currentEvidenceSeen; }

    void Reflect(engine::Fields& f) override;

private:
    // The verdict is authored here and not worked out from the statuses of the revealed pieces.
    StateOfSuspicion _suspectIs = StateOfSuspicion::Innocent;
    // Its size is the number of reveals needed for the verdict, and an empty entry counts towards
    // it too.
    std::vector<engine::Ref<SuspiciousPartner_Object>> _evidenceList;
    engine::Ref<SuspiciousPartner_Gameplay> _gameplay;
    // Runs from 0 to the size of the list and goes back to 0 in InitLevel.
    int _currentEvidenceSeen = 0;
};

}  // namespace GameMechBehaviours::MiniGames
