#pragma once
// Holds the objects on sale (its children) and ends the round at the last purchase: the
// finish object shows at once and, 3 s later, both finish animators play "Exit".
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames {

class MoneyGunMinigameManager;
class UpgradableObject;

class UpgradableObjectManager : public engine::Script {
    ENGINE_COMPONENT(UpgradableObjectManager)
public:
    static constexpr float kFinishExitDelay = 3.f;

    // Collects the objects below and listens to their purchases. False (logged) when there is
    // none: a round without anything to buy could never end.
    bool Initialize(MoneyGunMinigameManager* manager);
    void OnObjectUpgraded();
    void OnFinish();
    void CancelAll();

    const std::vector<engine::Ref<UpgradableObject>>& upgradableObjects() const {
        return _upgradableObjects;
    }
    int totalUpgraded() const { return _totalUpgraded; }

    void Reflect(engine::Fields& f) override;

    engine::Ref<engine::Animator> TriggerOnFinishAnimator2;

private:
    engine::Ref<engine::Animator> _triggerOnFinishAnimator1;
    engine::Ref<engine::GameObject> _openOnFinishObject1;
    std::vector<engine::Ref<UpgradableObject>> _upgradableObjects;
    int _totalUpgraded = 0;
    engine::Ref<MoneyGunMinigameManager> _manager;
};

}  // namespace GameMechBehaviours::MiniGames
