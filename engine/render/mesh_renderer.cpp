/*
 * Reflects the mesh choice after the base renderer's fields, and builds ready-made primitive
 * objects.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f.Field("mesh", mesh);
}

GameObject* CreatePrimitive(PrimitiveType type, const std::string& name, Transform* parent) {
    std::string n = name;
    // An empty name takes the primitive's name, such as "Sphere". The lookup is dereferenced
    // unchecked, so the type must be in the table.
    if (n.empty()) n = *EnumNames<PrimitiveType>::Get().NameOf(static_cast<int>(type));
    GameObject* go = GameObject::Create(n, parent);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = type;
    mr->set_material(Material(Color::White(), "Default-Material"));
    return go;
}

}  // namespace engine
