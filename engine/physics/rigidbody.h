#pragma once
// A simulated body. Dynamic bodies move under gravity, forces and contacts and write their pose to
// the transform after each fixed step; kinematic ones follow their transform (or MovePosition)
// and push dynamic bodies out of the way. The body's origin, and its centre of mass, is the
// object's position; its shape is the union of the solid colliders on the object and on children
// that have no rigidbody of their own.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

class btRigidBody;

namespace engine {

enum class ForceMode {
    Force = 0,           // continuous, mass-dependent, over the next step
    Impulse = 1,         // instant, mass-dependent
    VelocityChange = 2,  // instant, ignores mass
    Acceleration = 5,    // continuous, ignores mass
};

// Flags; combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & 126);
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody : public Behaviour {
    ENGINE_COMPONENT(Rigidbody)
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void set_mass(float m);
    // Linear and angular damping: each second speed loses about `drag` times itself.
    float drag() const { return drag_; }
    void set_drag(float d);
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void set_constraints(RigidbodyConstraints flags);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void set_maxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = radiansPerSecond; }

    Vector3 velocity() const;
    void set_velocity(const Vector3& v);
    // Radians per second, world axes.
    Vector3 angularVelocity() const;
    void set_angularVelocity(const Vector3& w);

    // The body's pose in the physics (the transform's until a step or sync says otherwise).
    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the body in the next step: kinematic bodies sweep there, dynamic ones are placed.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void SettingsChanged();

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7.f;

    // Set by the physics world while the body is simulated.
    btRigidBody* body_ = nullptr;
    // Held while the body is not simulated (before it is enabled, or while disabled).
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_{0, 0, 0};
    Quaternion moveRotation_{1, 0, 0, 0};
};

template <>
struct EnumNames<RigidbodyConstraints> {
    static const EnumTable& Get();
};

}  // namespace engine
