/*
 * Stores a body's settings and passes motion calls on to the Bullet body that the physics world
 * attaches while it is simulated. Changes to settings such as mass and drag are kept in members
 * and announced through SettingsChanged, while velocities and forces go straight to body_. Without
 * a body_, velocities wait in members, the pose comes from the transform, and forces are dropped.
 * OnEnable and OnDisable add and remove the component from the world.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {
btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

ENGINE_REGISTER_COMPONENT(Rigidbody);

// The values must match the RigidbodyConstraints enum. The combined entries are sums of single
// bits: 14 = 2 + 4 + 8, 112 = 16 + 32 + 64, and 126 = 14 + 112.
const EnumTable& EnumNames<RigidbodyConstraints>::Get() {
    static const EnumTable t{{{"None", 0},
                              {"FreezePositionX", 2},
                              {"FreezePositionY", 4},
                              {"FreezePositionZ", 8},
                              {"FreezeRotationX", 16},
                              {"FreezeRotationY", 32},
                              {"FreezeRotationZ", 64},
                              {"FreezePosition", 14},
                              {"FreezeRotation", 112},
                              {"FreezeAll", 126}}};
    return t;
}

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

// Without a physics world there is nobody to tell, and the new value just stays in its member.
void Rigidbody::SettingsChanged() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->BodyChanged(this);
}

void Rigidbody::set_mass(float m) {
    mass_ = m;
    SettingsChanged();
}
void Rigidbody::set_drag(float d) {
    drag_ = d;
    SettingsChanged();
}
void Rigidbody::set_angularDrag(float d) {
    angularDrag_ = d;
    SettingsChanged();
}
void Rigidbody::set_useGravity(bool value) {
    useGravity_ = value;
    SettingsChanged();
}
void Rigidbody::set_isKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    SettingsChanged();
}
void Rigidbody::set_constraints(RigidbodyConstraints flags) {
    constraints_ = flags;
    // The solver filters forces by the freed axes as they are added, so a force added right
    // after unfreezing (in the same frame) must already see them free.
    if (body_) {
        // A factor of 1 leaves an axis free and 0 blocks it, so FreezePositionY alone gives a
        // linear factor of (1, 0, 1).
        auto free = [&](RigidbodyConstraints f) { return HasFlag(flags, f) ? 0.f : 1.f; };
        body_->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                         free(RigidbodyConstraints::FreezePositionY),
                                         free(RigidbodyConstraints::FreezePositionZ)));
        body_->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                          free(RigidbodyConstraints::FreezeRotationY),
                                          free(RigidbodyConstraints::FreezeRotationZ)));
    }
    SettingsChanged();
}

Vector3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::set_velocity(const Vector3& v) {
    // This test comes before the kinematic one, so even a kinematic body stores a velocity while
    // it is not simulated.
    if (!body_) {
        velocity_ = v;
        return;
    }
    if (isKinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    // Bullet does not move sleeping bodies, so the new velocity would have no effect without
    // waking this one.
    body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::set_angularVelocity(const Vector3& w) {
    if (!body_) {
        angularVelocity_ = w;
        return;
    }
    if (isKinematic_) return;
    body_->setAngularVelocity(ToBt(w));
    body_->activate(true);
}

Vector3 Rigidbody::position() const {
    // A pending move wins over the simulated pose, so a caller reads back the position it has just
    // asked for.
    if (hasMovePosition_) return movePosition_;
    return body_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    if (hasMoveRotation_) return moveRotation_;
    if (!body_) return transform()->rotation();
    btQuaternion q = body_->getWorldTransform().getRotation();
    // Quaternion takes w first, whereas Bullet orders its components x, y, z, w.
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// Only records the target, which the physics world takes up later. A second call before that
// replaces the first.
void Rigidbody::MovePosition(const Vector3& p) {
    movePosition_ = p;
    hasMovePosition_ = true;
    WakeUp();
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    moveRotation_ = q;
    hasMoveRotation_ = true;
    WakeUp();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Forces are not queued: one added before the body is simulated is lost.
    if (!body_ || isKinematic_) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        // Bullet divides by the mass, so multiplying first cancels it: mass 2 and acceleration 3
        // give force 6, which yields 3 again. The floor keeps a zero or negative mass from
        // cancelling or reversing the push.
        case ForceMode::Acceleration: body_->applyCentralForce(f * std::max(mass_, 1e-7f)); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // Setting a velocity bypasses Bullet's own axis filter, so the linear factor is
            // applied here to leave frozen axes unchanged.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Uses rotation(), so a pending MoveRotation already turns the force.
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
            // Angular acceleration regardless of the inertia: scale by it.
            body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btVector3 f = ToBt(force);
    // Bullet expects an offset from the centre of mass in world axes, not a world position. An
    // offset of zero produces no spin.
    btVector3 rel = ToBt(position) - body_->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force: body_->applyForce(f, rel); break;
        case ForceMode::Acceleration: body_->applyForce(f * std::max(mass_, 1e-7f), rel); break;
        case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
        // The centre of mass gains exactly f whatever the mass, while the spin still depends on
        // the inertia.
        case ForceMode::VelocityChange: body_->applyImpulse(f * std::max(mass_, 1e-7f), rel); break;
    }
    body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return body_ && !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!body_ || isKinematic_) return;
    // Clearing the velocities first means that the body does not resume its old motion when
    // something wakes it.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Wake(this);
}

void Rigidbody::Reflect(Fields& f) {
    f.Field("mass", mass_);
    f.Field("drag", drag_);
    f.Field("angularDrag", angularDrag_);
    f.Field("useGravity", useGravity_);
    f.Field("isKinematic", isKinematic_);
    f.Field("constraints", constraints_);
    f.Field("maxAngularVelocity", maxAngularVelocity_);
    // Reading writes the members directly, past the setters, so the world is told once after all
    // of them are loaded.
    if (f.reading()) SettingsChanged();
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
}

}  // namespace engine
