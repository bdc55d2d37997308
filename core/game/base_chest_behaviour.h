#pragma once
// A chest of the chest room. A tap asks the room for a key; the room opens the chest, which
// draws its money and plays its opening; the animation's "Opened" event pays out through
// ChestOpened (saved progress books it, the key manager sums the free chests).
#include <string>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/event_system.h"

namespace engine {
class Animator;
}
namespace Utilities {
class AnimEventTriggerDetector;
}

class BaseChestBehaviour : public engine::Script, public engine::IPointerDownHandler {
    ENGINE_COMPONENT(BaseChestBehaviour)
public:
    static constexpr const char* kOpenedEvent = "Opened";

    // (amount, rewarded chest, primary money)
    static engine::Event<int, bool, bool> ChestOpened;
    // A pointer pressed on the chest.
    engine::Event<BaseChestBehaviour*> Tapped;

    bool IsRewarded() const { return _isRewarded; }
    bool IsPrimaryScore() const { return _isPrimaryScore; }
    bool IsOpened() const { return _isOpened; }
    int Amount() const { return _amount; }

    // Closed again, nothing drawn.
    virtual void ResetChest();
    // Draws the money (a rewarded chest from the mega range) and plays the opening.
    virtual void OpenChest();
    void OnAnimEvent(const std::string& eventKey);

    void OnPointerDown(engine::PointerEventData& eventData) override;

    static void RegisterOperations(engine::Operations<BaseChestBehaviour>& ops);
    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

protected:
    bool _isRewarded = false;
    bool _isPrimaryScore = true;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEventTriggerDetector;

private:
    bool _isOpened = false;
    bool _paid = false;
    int _amount = 0;
};
