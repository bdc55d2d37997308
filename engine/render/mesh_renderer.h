#pragma once
// Draws one of the built-in primitive meshes with its materials.
#include <string>

#include "engine/content/registry.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class GameObject;
class Transform;

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)
public:
    PrimitiveType mesh = PrimitiveType::Cube;
    const Mesh& GetMesh() const { return Mesh::Primitive(mesh); }

    void Reflect(Fields& f) override;
};

// An object with a mesh renderer of the primitive, white material, like the engine's menu item.
GameObject* CreatePrimitive(PrimitiveType type, const std::string& name = "",
                            Transform* parent = nullptr);

}  // namespace engine
