#pragma once
// Asks the services' rating system for a store rating after every completed level from the
// configured level on.
#include "core/levels/mini_game_result.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace Managers {

class RateUsManager : public engine::Script {
    ENGINE_COMPONENT(RateUsManager)
public:
    // The game holds one; a second copy in content is an error and left out.
    static constexpr bool kUnique = true;
    static constexpr const char* kShowAttemptsKey = "__RATEUSIOSATTEMPTCOUNT__";

    virtual void Initialize();
    void OnLevelSessionCompleted(const MiniGameResult& b);

    int _showAttempts() const;
    void set_showAttempts(int value);
};

}  // namespace Managers
