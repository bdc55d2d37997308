#pragma once
// Triangle meshes of the built-in primitives, in the sizes of a mainstream engine: cube 1 x 1 x 1,
// sphere of diameter 1, capsule and cylinder 2 high and 1 across, plane 10 x 10 facing up, quad
// 1 x 1 facing -Z. Triangles wind clockwise seen from outside (left-handed).
#include <vector>

#include "engine/content/reflect.h"
#include "engine/math/math.h"

namespace engine {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

template <>
struct EnumNames<PrimitiveType> {
    static const EnumTable& Get();
};

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;  // one per vertex, (0, 0) = bottom-left of the texture
    std::vector<int> triangles;  // three indices per triangle
    // Half extents of the mesh's local bounds (centred on the origin).
    Vector3 extents{0.5f, 0.5f, 0.5f};
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

    // Shared, built once.
    static const Mesh& Primitive(PrimitiveType type);
};

}  // namespace engine
