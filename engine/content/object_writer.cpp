/*
 * Turns a live object tree into JSON nodes in two passes. The constructor numbers the tree's
 * objects and components, and Write then walks the tree again, with the writer itself resolving
 * reference fields. Numbering first lets a field refer to an object that is written later. The
 * tree must therefore stay unchanged between construction and Write, and both passes must skip the
 * same components.
 */
#include "engine/content/object_writer.h"

#include "engine/content/object_path.h"
#include "engine/content/registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

Json Vec(const float* v, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i) a.push_back(v[i]);
    return a;
}

// Only registered types can be built again by name.
bool Writable(const Component* c) {
    // The transform goes into the node's own "transform" and "rect" blocks, not into "components".
    if (dynamic_cast<const Transform*>(c)) return false;
    const auto* e = ComponentRegistry::Get().EntryOf(c);
    if (!e) e = ComponentRegistry::Get().Find(c->TypeName());
    return e && e->create;
}

}  // namespace

ObjectWriter::ObjectWriter(GameObject* root, Refs refs, bool worldPlacement)
    : root_(root), refs_(refs), worldPlacement_(worldPlacement) {
    if (root_) Index(root_);
}

void ObjectWriter::Index(GameObject* go) {
    // Numbers run parent first, then each child's whole subtree: a root with children A and B,
    // where A has a child C, gives root 0, A 1, C 2, B 3.
    const size_t index = objects_.size();
    objects_[go] = index;
    // Position 0 is kept for the transform, so written components count from 1. Skipped ones take
    // no number, which keeps positions in step with the "components" array.
    size_t k = 0;
    for (auto& c : go->components())
        if (c.get() == go->transform())
            components_[c.get()] = {index, 0};
        else if (Writable(c.get()))
            components_[c.get()] = {index, ++k};
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Index(t->GetChild(i)->gameObject());
}

Json ObjectWriter::Write() { return root_ ? WriteNode(root_, true) : Json(nullptr); }

Json ObjectWriter::WriteNode(GameObject* go, bool isRoot) {
    Json node = Json::object();
    node["name"] = go->name();
    if (!go->activeSelf()) node["active"] = false;
    if (go->layer() != 0) node["layer"] = go->layer();
    if (go->tag() != "Untagged") node["tag"] = go->tag();

    Transform* t = go->transform();
    const bool world = isRoot && worldPlacement_;
    Vector3 p = world ? t->position() : t->localPosition();
    Quaternion q = world ? t->rotation() : t->localRotation();
    // Scale stays local even under world placement.
    Vector3 s = t->localScale();
    // Copied out by name to fix the order x, y, z, w whatever the quaternion's memory layout.
    float qv[4] = {q.x, q.y, q.z, q.w};
    node["transform"] = {{"position", Vec(&p.x, 3)},
                         {"rotation", {{"quat", Vec(qv, 4)}}},
                         {"scale", Vec(&s.x, 3)}};
    // A rect transform's anchors, pivot and sizes are its reflected fields; a plain transform
    // has none.
    Json rect = Json::object();
    // No resolver is passed, so a reference field in this block would be written as null.
    Fields rectFields(Fields::Mode::Write, &rect, nullptr);
    t->Reflect(rectFields);
    if (!rect.empty()) node["rect"] = std::move(rect);

    Json comps = Json::array();
    for (auto& c : go->components()) {
        if (c.get() == t) continue;
        if (!Writable(c.get())) {
            Log::Warning("'{}': a {} can't be copied or saved (its type isn't registered)",
                         ObjectPath(go), TypeLabel(typeid(*c)));
            continue;
        }
        Json cj = Json::object();
        cj["type"] = ComponentRegistry::Get().TypeNameOf(c.get());
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
        Json fields = Json::object();
        Fields f(Fields::Mode::Write, &fields, this);
        c->Reflect(f);
        if (!fields.empty()) cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) node["components"] = std::move(comps);

    if (t->childCount() > 0) {
        Json children = Json::array();
        for (int i = 0; i < t->childCount(); ++i)
            children.push_back(WriteNode(t->GetChild(i)->gameObject(), false));
        node["children"] = std::move(children);
    }
    return node;
}

// Prepends names while climbing and stops after root_, so ancestors above it stay out: with root_
// B in /A/B/C, C gives "/B/C".
std::string ObjectWriter::PathOf(GameObject* go) const {
    std::string path;
    for (GameObject* g = go; g; ) {
        path = "/" + g->name() + path;
        if (g == root_) break;
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return path;
}

Json ObjectWriter::WriteRef(Object* target) {
    if (!target) return nullptr;
    GameObject* go = dynamic_cast<GameObject*>(target);
    auto* comp = go ? nullptr : dynamic_cast<Component*>(target);
    if (refs_ == Refs::Copy) {
        if (go) {
            // One number names an object, two a component on it: [2] is object 2, [2, 1] its first
            // written component.
            if (auto it = objects_.find(go); it != objects_.end()) return {{"local", {it->second}}};
        } else if (comp) {
            if (auto it = components_.find(comp); it != components_.end())
                return {{"local", {it->second.first, it->second.second}}};
        }
        // Also reached by a component inside the tree that Writable turned down, since Index gave
        // it no position.
        return {{"id", {target->id().index, target->id().generation}}};
    }
    GameObject* holder = go ? go : comp ? comp->gameObject() : nullptr;
    // Membership is tested on the holding object, so a component needs no position of its own to
    // get a path.
    if (!holder || !objects_.count(holder)) return nullptr;
    std::string path = PathOf(holder);
    if (comp) {
        std::string type = ComponentRegistry::Get().TypeNameOf(comp);
        if (!type.empty()) path += "#" + type;
    }
    return path;
}

}  // namespace engine
