#include "minigames/shirtcleaning/scenario.h"

namespace GameMechBehaviours::MiniGames {

void Scenario::InvokeCase() {
    if (_index >= static_cast<int>(Cases.size())) return;
    // Advanced first, so a case that invokes the next one reaches it.
    const int current = _index++;
    Cases[static_cast<size_t>(current)].Invoke();
}

}  // namespace GameMechBehaviours::MiniGames
