#pragma once
// A collider shaped as the convex hull of a mesh's corners; here the mesh is a flat fan
// (FanShape), the vision cone of a watcher. Works solid or as a trigger, and ray casts meet it
// like the primitive shapes.
#include "engine/content/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/fan_shape.h"

namespace engine {

class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    const FanShape& fan() const { return fan_; }
    void set_fan(const FanShape& fan);

    void Reflect(Fields& f) override;
    btCollisionShape* CreateShape(const Vector3& lossyScale) const override;
    Vector3 localCenter() const override { return Vector3(0); }

protected:
    Bounds ShapeBounds() const override;

private:
    FanShape fan_;
};

}  // namespace engine
