#pragma once
// Writes a live object tree out as content JSON, the inverse of ObjectBuilder.
//
// Copy mode is what cloning uses: a reference into the tree is written by position
// ({"local": [object, component]}) so the copy points into itself, and one to anything outside
// keeps its target ({"id": [index, generation]}). Path mode writes what a content file would
// hold: "/Root/Child#Type" inside the tree, null outside it.
#include <unordered_map>
#include <utility>

#include "engine/content/reflect.h"

namespace engine {

class GameObject;
class Component;

class ObjectWriter : public RefResolver {
public:
    enum class Refs { Copy, Paths };
    // `worldPlacement`: the root's transform is written as its world position and rotation.
    ObjectWriter(GameObject* root, Refs refs, bool worldPlacement = false);

    // The root's node, children included.
    Json Write();

    void ReadRef(RefRequest) override {}
    Json WriteRef(Object* target) override;

private:
    void Index(GameObject* go);
    Json WriteNode(GameObject* go, bool isRoot);
    std::string PathOf(GameObject* go) const;

    GameObject* root_;
    Refs refs_;
    bool worldPlacement_;
    std::unordered_map<const GameObject*, size_t> objects_;
    // Component -> (object, position: 0 the transform, then each written component).
    std::unordered_map<const Component*, std::pair<size_t, size_t>> components_;
};

}  // namespace engine
