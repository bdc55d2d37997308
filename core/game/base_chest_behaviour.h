#pragma once
// A chest of the chest room. A tap (a pointer click) goes to the kind's OnClicked: a normal chest
// asks the room for a key, the mega chest asks for a rewarded ad. An opened chest plays its
// opening, and the animation's "Opened" event pays out through ChestOpened (saved progress books
// it, the key manager sums the chests opened with keys).
#include <string>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/event_system.h"

namespace engine {
class Animator;
class TextMesh;
}  // namespace engine
namespace Utilities {
class AnimEventTriggerDetector;
}

class BaseChestBehaviour : public engine::Script, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(BaseChestBehaviour)
public:
    static constexpr const char* kOpenedEvent = "Opened";

    // (amount, rewarded chest, primary money)
    static engine::Event<int, bool, bool> ChestOpened;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    virtual bool IsRewarded() const = 0;
    virtual bool IsPrimaryScore() const = 0;
    virtual void OnClicked() = 0;
    virtual void ResetChest() = 0;

    // The amount the chest pays, shown on it.
    void SetMoneyAmount(int amount);
    int ContainingMoney() const { return _containingMoney; }
    void PlayOpenAnimation();
    void OnAnimEvent(const std::string& eventKey);

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

protected:
    engine::Ref<engine::TextMesh> _moneyAmountText;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEventTriggerDetector;
    int _containingMoney = 0;
};
