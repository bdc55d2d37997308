#include "core/ui/tutorial_manager.h"

#include "core/levels/level_manager.h"
#include "engine/core/statics.h"

namespace Managers {

ENGINE_REGISTER_COMPONENT(TutorialManager);

namespace {
struct ClassState {
    engine::Ref<TutorialManager> _instance;
    bool _isInitialized = false;
    bool _isAlreadyFinished = false;
};
ClassState& S() {
    static ClassState s;
    return s;
}
ENGINE_STATIC_RESET([] { S() = ClassState{}; });
}  // namespace

void TutorialManager::Initialize() {
    S()._instance = this;
    LevelManager::LevelSessionStarted.Add(this, &TutorialManager::OnLevelSessionStarted);
    S()._isInitialized = true;
}

void TutorialManager::OnLevelSessionStarted() {}

void TutorialManager::HideHand() {
    if (!S()._isInitialized) return;
    S()._isAlreadyFinished = true;
}

void TutorialManager::RestartTutorialHand() {}

bool TutorialManager::IsInitialized() {
    return S()._isInitialized;
}
bool TutorialManager::IsAlreadyFinished() {
    return S()._isAlreadyFinished;
}

}  // namespace Managers
