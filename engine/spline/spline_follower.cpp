/*
 * Keeps a distance along a spline, advances it each frame and writes the matching place and facing
 * to the object's transform. Update and SetDistance both clamp the distance and then go through
 * Place.
 */
#include "engine/spline/spline_follower.h"

#include <algorithm>

#include "engine/content/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/spline/spline.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SplineFollower);

void SplineFollower::Reflect(Fields& f) {
    f.Field("spline", spline_);
    f.Field("followSpeed", followSpeed_);
    f.Field("distance", distance_);
    f.Field("faceTangent", faceTangent_);
    f.Field("onEnd", onEnd);
}

void SplineFollower::set_spline(Spline* spline) {
    spline_ = spline;
    SetDistance(0.f);
}

void SplineFollower::SetDistance(float distance) {
    const Spline* s = spline_.get();
    distance_ = s ? std::clamp(distance, 0.f, s->Length()) : 0.f;
    ended_ = false;
    Place();
}

void SplineFollower::Start() {
    // An authored distance has not been clamped yet, but PointAt clamps what it is given.
    Place();
}

void SplineFollower::Update() {
    const Spline* s = spline_.get();
    if (!s || ended_ || followSpeed_ == 0.f) return;
    const float length = s->Length();
    // The clamp lands exactly on length, so the arrival test below holds: 9.9 + 0.2 on a path of
    // 10 gives 10.
    distance_ = std::clamp(distance_ + followSpeed_ * Time::deltaTime(), 0.f, length);
    Place();
    if (followSpeed_ > 0.f && distance_ >= length) {
        // Set before the handlers run, so one that calls SetDistance to start over is not
        // overruled afterwards.
        ended_ = true;
        InvokeAll(onEnd);
        OnEnd.Raise();
    }
}

void SplineFollower::Place() {
    const Spline* s = spline_.get();
    if (!s) return;
    transform()->set_position(s->PointAt(distance_));
    if (faceTangent_) {
        Vector3 ahead = s->TangentAt(distance_);
        if (followSpeed_ < 0.f) ahead = -ahead;
        transform()->set_rotation(Quat::LookRotation(ahead));
    }
}

}  // namespace engine
