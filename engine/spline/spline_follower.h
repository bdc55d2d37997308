#pragma once
// Moves its object along a spline at a speed in distance per second, facing the way it goes.
//
//   { "type": "SplineFollower", "spline": "../Path#Spline", "followSpeed": 4,
//     "onEnd": [ { "target": "../Manager", "method": "Finish" } ] }
//
// The speed can change at any time (0 holds the object where it is); the distance travelled is
// kept across changes, so a change never jumps. Reaching the end fires OnEnd once and stops; a
// negative speed runs back towards the start, where it simply stops.
#include <vector>

#include "engine/content/binding.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/spline/spline.h"

namespace engine {

class SplineFollower : public Script {
    ENGINE_COMPONENT(SplineFollower)
public:
    Spline* spline() const { return spline_.get(); }
    void set_spline(Spline* spline);
    float followSpeed() const { return followSpeed_; }
    void set_followSpeed(float speed) { followSpeed_ = speed; }
    float distance() const { return distance_; }
    // Places the object at `distance` (clamped to the path) and re-arms the end event.
    void SetDistance(float distance);
    bool reachedEnd() const { return ended_; }

    // Raised once on arrival, after the authored calls.
    Event<> OnEnd;
    std::vector<OperationBinding> onEnd;

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    void Place();

    Ref<Spline> spline_;
    float followSpeed_ = 1.f;
    float distance_ = 0.f;
    bool faceTangent_ = true;
    bool ended_ = false;
};

}  // namespace engine
