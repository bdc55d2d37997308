#pragma once
// One dart: it grows into the hand held still, flies under physics once shot (spinning as it
// goes) and sticks in the first board zone it enters, sparking. A dart that meets no zone flies on.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/physics/rigidbody.h"

namespace GameMechBehaviours::MiniGames {

class DartBehaviour : public engine::Script {
    ENGINE_COMPONENT(DartBehaviour)
public:
    static constexpr float kGrowSeconds = 0.35f;
    static constexpr float kSpinSeconds = 0.4f;

    void Awake() override;
    void Shoot();
    void OnTriggerEnter(engine::Collider* other) override;

    bool shot() const { return _shot; }
    bool hit() const { return _dispose; }
    engine::Rigidbody* body() const { return _rigidbody.get(); }

    void Reflect(engine::Fields& f) override;

private:
    void Freeze();

    engine::Ref<engine::GameObject> _spark;
    float _forceForward = 0.f;
    float _forceUp = 0.f;
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool _dispose = false;
    bool _shot = false;
};

}  // namespace GameMechBehaviours::MiniGames
