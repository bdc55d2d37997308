#pragma once
// The floating d-pad of HandleDates, on a screen-covering interface element. The first finger
// down places the centre; dragging it gives a ratio (offset from the centre over the radius,
// length at most 1), the centre being pulled along once the finger is farther than the radius.
// Further fingers wait in `Touches`; when the steering one lifts, the one down longest takes
// over, its centre placed from the ratio of the last full release. When every finger is up the
// ratio is kept and OnRelease raised.
//
// A pointer-up the element never received is repaired on the next frame in which the engine
// reports no touch at all; a held mouse button counts as a touch (finger 0), so a mouse press
// steers as a finger does.
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "engine/ui/event_system.h"

namespace GameMechBehaviours::MiniGames {

class HandleDatesInputManager : public engine::Script,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler,
                                public engine::IDragHandler {
    ENGINE_COMPONENT(HandleDatesInputManager)
public:
    // The d-pad ratio (x, y, 0).
    engine::Event<engine::Vector3> OnDragging;
    engine::Event<> OnRelease;
    // The pointer's move since its last event (x, y, 0).
    engine::Event<engine::Vector3> OnSelected;

    engine::Vector2 currentDeltaRatio{0, 0};
    engine::Vector2 lastDeltaRatio{0, 0};
    std::vector<int> Touches;
    // -1: none.
    int CurrentActiveTouch = -1;

    HandleDatesInputManager();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void Update() override;

    float DpadRadius() const { return _dpadRadius; }
    const engine::Vector2& DpadCenter() const { return _dpadCenter; }
    const engine::Vector2& CurrentClickPosition() const { return _currentClickPosition; }
    bool IsReleased() const { return _isReleased; }

private:
    engine::Vector2 _dpadCenter{0, 0};
    float _dpadRadius = 1.f;
    engine::Vector2 _currentClickPosition{0, 0};
    bool _isReleased = true;
    // Where each pointer in Touches was last seen, for a hand-over.
    std::vector<engine::Vector2> _touchPositions;
};

}  // namespace GameMechBehaviours::MiniGames
