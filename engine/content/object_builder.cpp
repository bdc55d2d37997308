/*
 * Builds live GameObjects from JSON object trees in two phases. BuildRoot and BuildScene walk the
 * nodes and create objects, components and plain field values, while references and validation
 * checks are only queued. Finish then resolves those references against the Scope of the file that
 * wrote them, runs the checks and wakes the top objects, which are held inactive until then.
 * Nested templates go through the same BuildNode, with a Scope of their own and a few overrides.
 * Errors don't stop the build: they collect through Problem, and the faulty part is left out or
 * keeps its value.
 */
#include "engine/content/object_builder.h"

#include <algorithm>

#include "engine/content/object_path.h"
#include "engine/content/registry.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// The objects of one file: what its paths start from.
struct ObjectBuilder::Scope {
    // Prefix for problem messages. For a nested template this is the display name when one is
    // supplied, so don't load by it.
    std::string file;
    // Top objects by the names the file gives them.
    std::vector<std::pair<std::string, GameObject*>> roots;
    // Every object in pre-order; in copy mode a reference names one by index.
    std::vector<Record> objects;
};

// Positions matter here: a "local" reference counts into components, with 0 the transform and 1
// the first authored component. A component that fails must therefore still take its slot.
struct ObjectBuilder::Record {
    GameObject* go = nullptr;
    // The transform, then one entry per authored component (nullptr when it failed).
    std::vector<Component*> components;
};

// What a nesting node changes on the template's root.
struct ObjectBuilder::Overrides {
    // A null pointer means the template's own value stands. The pointers borrow from the caller
    // and are good only during the BuildNode call.
    const std::string* name = nullptr;
    const Json* transform = nullptr;
    const Json* active = nullptr;
    std::string where;  // the nesting node, for messages about the overrides
};

// A reference waiting for Finish, since its target may be built later than its holder.
struct ObjectBuilder::PendingRef {
    // Points into scopes_, which must keep its elements in place as it grows: nested templates add
    // scopes while outer ones are still in use.
    Scope* scope = nullptr;
    // A Ref and not a raw pointer, because the holder may be destroyed before Finish; Lookup tests
    // for that.
    Ref<GameObject> holder;
    Json value;
    RefRequest request;
    std::string where;  // "file: /Obj [Type]"
};

// Receives what a component's Reflect can't settle on the spot. One is made for each "fields"
// block and lives only while that block is read, so what it queues must hold copies of its data.
class ObjectBuilder::Resolver : public RefResolver {
public:
    Resolver(ObjectBuilder& b, Scope& scope, GameObject* holder, std::string where)
        : b_(b), scope_(scope), holder_(holder), where_(std::move(where)) {}

    // Null, missing and empty-string values are assigned as null at once; anything else waits in
    // pending_.
    void ReadRef(RefRequest r) override {
        const Json value = r.value ? *r.value : Json(nullptr);
        if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
            r.assign(nullptr);
            return;
        }
        PendingRef p;
        p.scope = &scope_;
        p.holder = holder_;
        p.value = value;
        p.request = std::move(r);
        // The queued request must not keep a pointer into the JSON, which may be gone by Finish.
        // Lookup uses the copy in p.value.
        p.request.value = nullptr;
        p.where = where_;
        b_.pending_.push_back(std::move(p));
    }
    Json WriteRef(Object*) override { return nullptr; }
    // Checks only that the file exists, and only if the builder was given a templateExists
    // callback; nothing is loaded.
    void ReadTemplate(const std::string& path, const std::string& field) override {
        if (b_.files_.templateExists && !b_.files_.templateExists(path))
            b_.Problem(where_ + "." + field + ": no template file \"" + path + "\"");
    }
    // Held back until Finish, so the check sees the references already assigned.
    void Validate(const std::string& field, std::function<std::string()> check) override {
        b_.checks_.push_back({where_ + "." + field, std::move(check)});
    }

private:
    ObjectBuilder& b_;
    Scope& scope_;
    GameObject* holder_;
    std::string where_;
};

namespace {

// The type name shown in messages: the registered name if there is one, else a label made from the
// type itself.
std::string WantedName(const RefRequest& r) {
    if (!r.wanted) return "component";
    if (const auto* e = ComponentRegistry::Get().FindByType(*r.wanted)) return e->name;
    return TypeLabel(*r.wanted);
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

}  // namespace

ObjectBuilder::ObjectBuilder(Files files, Options options)
    : files_(std::move(files)), options_(options) {}

// Defined here because Scope, Record and PendingRef are complete types only in this file.
ObjectBuilder::~ObjectBuilder() = default;

void ObjectBuilder::Problem(std::string line) {
    // The line is passed as an argument, not as the format, since it may hold dumped JSON whose
    // braces would be read as placeholders.
    if (options_.logErrors) Log::Error("{}", line);
    problems_.push_back(std::move(line));
}

// With worldPositionStays the tree is built without a parent and attached afterwards, so the
// authored position is taken in world space. Otherwise it is built under parent and the position
// is local to it.
GameObject* ObjectBuilder::BuildRoot(const Json& node, const std::string& file, Transform* parent,
                                     const std::string* name, bool worldPositionStays) {
    Scope& scope = scopes_.emplace_back();
    scope.file = file;
    Overrides ov;
    ov.name = name;
    GameObject* go = BuildNode(node, scope, worldPositionStays ? nullptr : parent, "",
                               name ? &ov : nullptr, true);
    // Needed when the root node is itself a template instance: BuildNested isn't handed ov, so the
    // name has to be set on the result.
    if (go && name) go->set_name(*name);
    if (go && worldPositionStays && parent) go->transform()->SetParent(parent, true);
    return go;
}

// All top objects share one Scope, so a path such as "/Door" can reach from one to another. Nodes
// that fail are skipped, so the result may be shorter than the list.
std::vector<GameObject*> ObjectBuilder::BuildScene(const Json& objects, const std::string& file) {
    std::vector<GameObject*> out;
    Scope& scope = scopes_.emplace_back();
    scope.file = file;
    if (!objects.is_array()) {
        Problem(file + ": \"objects\" must be a list of objects");
        return out;
    }
    for (auto& node : objects)
        if (GameObject* go = BuildNode(node, scope, nullptr, "", nullptr, true)) out.push_back(go);
    return out;
}

// An empty parentPath marks the root of a file, while top marks the root of the whole build. A
// nested template's root has an empty parentPath but is top only if its instance is.
GameObject* ObjectBuilder::BuildNode(const Json& node, Scope& scope, Transform* parent,
                                     const std::string& parentPath, const Overrides* ov, bool top) {
    if (!node.is_object()) {
        Problem(scope.file + ": " + (parentPath.empty() ? "/" : parentPath + "/") +
                "?: expected an object, got " + node.dump());
        return nullptr;
    }
    // The root is at depth 0, so exactly kMaxObjectDepth levels are built. depth_ is a member, so
    // levels add up across nested templates too.
    if (depth_ >= kMaxObjectDepth) {
        // Deeper trees would run the builder and every walk up a hierarchy out of stack.
        Problem(scope.file + ": " + parentPath + ": objects nest deeper than " +
                std::to_string(kMaxObjectDepth) + " levels; the deeper ones are left out");
        return nullptr;
    }
    if (node.contains("template")) return BuildNested(node, scope, parent, parentPath, top);

    std::string name = "GameObject";
    // Kept until the path is known, because the message needs the path and the path needs the
    // name.
    std::string nameProblem;
    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string())
            name = it->get<std::string>();
        else
            nameProblem = "expected a string, got " + it->dump();
    }
    const std::string path = parentPath + "/" + name;
    const std::string where = scope.file + ": " + path;
    if (!nameProblem.empty()) Problem(where + " name: " + nameProblem);

    const bool rect = node.contains("rect");
    // The object gets the override's name, but paths and roots keep the authored one. If a
    // template root "Enemy" is placed as "Boss", "/Enemy/Gun" inside the template still resolves.
    const std::string& liveName = ov && ov->name ? *ov->name : name;
    GameObject* go =
        rect ? GameObject::CreateWithRect(liveName, parent) : GameObject::Create(liveName, parent);
    if (!go) {
        Problem(where + ": no world to build in");
        return nullptr;
    }
    // Nothing of the tree wakes before every field and reference is in place.
    if (top) go->SetActive(false);
    if (parentPath.empty()) scope.roots.emplace_back(name, go);
    // An index stays good when scope.objects grows, where a reference to the record could dangle.
    const size_t recordIndex = scope.objects.size();
    scope.objects.push_back({go, {go->transform()}});

    for (auto it = node.begin(); it != node.end(); ++it)
        if (!IsOneOf(it.key(), {"name", "active", "layer", "tag", "transform", "rect",
                                "components", "children"}))
            Problem(where + ": unknown key " + Quote(it.key()));

    // A fixed order whatever the file's: a rect's layout needs its transform, and components
    // come before the children as they do in the hierarchy's order.
    bool active = true;
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean())
            active = it->get<bool>();
        else
            Problem(where + " active: expected a bool, got " + it->dump());
    }
    if (auto it = node.find("layer"); it != node.end()) {
        const Json& v = *it;
        // -1 means no usable layer was given, and the object keeps the one it was created with.
        int layer = -1;
        // Only whole numbers pass: 3 is accepted, while 3.0 is a float to the JSON library and is
        // reported.
        if (v.is_number_integer()) {
            layer = v.get<int>();
            if (layer < 0 || layer > 31) {
                Problem(where + " layer: " + v.dump() + " is outside 0-31");
                layer = -1;
            }
        } else if (v.is_string()) {
            layer = LayerMask::NameToLayer(v.get<std::string>());
            if (layer < 0) Problem(where + " layer: unknown layer name " + v.dump());
        } else {
            Problem(where + " layer: expected a layer number or name, got " + v.dump());
        }
        if (layer >= 0) go->set_layer(layer);
    }
    if (auto it = node.find("tag"); it != node.end()) {
        if (it->is_string())
            go->set_tag(it->get<std::string>());
        else
            Problem(where + " tag: expected a string, got " + it->dump());
    }
    if (auto it = node.find("transform"); it != node.end()) ApplyTransform(*it, go, where);
    // Comes after the node's own transform so that the override wins. Only the keys it holds are
    // set: an override with just "position" keeps the template's rotation and scale.
    if (ov && ov->transform) ApplyTransform(*ov->transform, go, ov->where);
    if (auto it = node.find("rect"); it != node.end()) ApplyRect(*it, go, where);
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array())
            Problem(where + " components: expected a list, got " + it->dump());
        else
            for (auto& c : *it) BuildComponent(c, scope, go, path, recordIndex);
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Problem(where + " children: expected a list, got " + it->dump());
        } else {
            // Raised just for the children and lowered again, so siblings are counted at the same
            // depth.
            ++depth_;
            for (auto& child : *it) BuildNode(child, scope, go->transform(), path, nullptr, false);
            --depth_;
        }
    }

    // BuildNested sets ov->active only after checking that it is a bool, so get can't throw here.
    if (ov && ov->active) active = ov->active->get<bool>();
    // A top object's wanted state is stored for Finish. The others can take theirs at once, since
    // the inactive top above them keeps them asleep.
    if (top)
        tops_.push_back({go, active});
    else
        go->SetActive(active);
    return go;
}

// Collects the overrides, loads the template and builds its root in a new Scope, so the template's
// paths resolve within itself and not in the file that nests it.
GameObject* ObjectBuilder::BuildNested(const Json& node, Scope& scope, Transform* parent,
                                       const std::string& parentPath, bool top) {
    Overrides ov;
    // ov.name points at this local, which must outlive the BuildNode call below.
    std::string name;
    // Indexing a const JSON object needs the key to exist; BuildNode has checked that before
    // calling.
    const Json& t = node["template"];
    std::string label = "/?";
    if (auto it = node.find("name"); it != node.end() && it->is_string()) {
        name = it->get<std::string>();
        ov.name = &name;
        label = "/" + name;
    }
    const std::string where = scope.file + ": " + parentPath + label;
    ov.where = where;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "template") continue;
        if (key == "name") {
            if (!v.is_string()) Problem(where + " name: expected a string, got " + v.dump());
        } else if (key == "transform") {
            ov.transform = &v;
        } else if (key == "active") {
            if (v.is_boolean())
                ov.active = &v;
            else
                Problem(where + " active: expected a bool, got " + v.dump());
        } else {
            Problem(where + ": unknown key " + Quote(key) +
                    " (a template instance takes \"name\", \"transform\" and \"active\")");
        }
    }
    if (!t.is_string() || t.get<std::string>().empty()) {
        Problem(where + " template: expected a template path, got " + t.dump());
        return nullptr;
    }
    const std::string file = t.get<std::string>();
    // nesting_ holds the templates being built right now. While a is open, a nested b that names a
    // again is refused, but two instances of a side by side are fine because the first has been
    // popped.
    if (std::find(nesting_.begin(), nesting_.end(), file) != nesting_.end()) {
        Problem(where + " template: " + Quote(file) + " nests itself");
        return nullptr;
    }
    std::string error;
    // The returned JSON is borrowed and must stay valid while BuildNode walks it, even as deeper
    // templates load more files.
    const Json* root = files_.loadTemplate ? files_.loadTemplate(file, error) : nullptr;
    if (!root) {
        Problem(where + " template: " + (error.empty() ? "can't load " + Quote(file) : error));
        return nullptr;
    }
    nesting_.push_back(file);
    Scope& inner = scopes_.emplace_back();
    inner.file = files_.displayName ? files_.displayName(file) : file;
    GameObject* go = BuildNode(*root, inner, parent, "", &ov, top);
    nesting_.pop_back();
    // The nesting file knows the instance by the name it sees.
    if (go && parentPath.empty()) scope.roots.emplace_back(go->name(), go);
    return go;
}

// Pushes exactly one entry to the record on each path through it, nullptr on failure, to keep
// component indexes in step with the authored list.
void ObjectBuilder::BuildComponent(const Json& node, Scope& scope, GameObject* go,
                                   const std::string& path, size_t index) {
    auto push = [&](Component* c) { scope.objects[index].components.push_back(c); };
    const std::string at = scope.file + ": " + path;
    if (!node.is_object()) {
        Problem(at + " components: expected a component object, got " + node.dump());
        push(nullptr);
        return;
    }
    auto typeIt = node.find("type");
    if (typeIt == node.end() || !typeIt->is_string()) {
        Problem(at + " components: a component needs a \"type\" string");
        push(nullptr);
        return;
    }
    const std::string type = typeIt->get<std::string>();
    const std::string where = at + " [" + type + "]";
    const auto* entry = ComponentRegistry::Get().Find(type);
    if (!entry) {
        Problem(where + ": unknown component type");
        push(nullptr);
        return;
    }
    // A registered type without a create function exists but can't be added here; the two
    // transforms get a message saying where they are authored.
    if (!entry->create) {
        if (type == "Transform")
            Problem(where + ": the transform is authored in the object's \"transform\" block");
        else if (type == "RectTransform")
            Problem(where + ": a rect transform is authored in the object's \"rect\" block");
        else
            Problem(where + ": this type can't be added from content");
        push(nullptr);
        return;
    }
    // insert both tests and claims the type. uniques_ belongs to the builder, so a copy inside a
    // nested template counts as well.
    if (entry->unique && !uniques_.insert(entry).second) {
        // A second copy would start the whole game again beside the first.
        Problem(where + ": a second " + type + " in this load; there is only one, this one is "
                "left out");
        push(nullptr);
        return;
    }
    Component* c = go->AddComponentInstance(entry->create());
    push(c);

    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "type") continue;
        if (key == "enabled") {
            // The cast gives null for a component that isn't a Behaviour and so has no enabled
            // state.
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!v.is_boolean())
                Problem(where + " enabled: expected a bool, got " + v.dump());
            else if (!b)
                Problem(where + " enabled: only behaviours can be disabled");
            else
                b->set_enabled(v.get<bool>());
        } else if (key == "fields") {
            if (!v.is_object()) {
                Problem(where + " fields: expected an object, got " + v.dump());
                continue;
            }
            Resolver resolver(*this, scope, go, where);
            // Fields takes a non-const pointer; the cast relies on Read mode leaving the block
            // unchanged.
            Fields f(Fields::Mode::Read, const_cast<Json*>(&v), &resolver);
            c->Reflect(f);
            for (auto& p : f.problems())
                Problem(p.field.empty() ? where + ": " + p.message
                                        : where + "." + p.field + ": " + p.message);
            // Must follow Reflect, which marks keys as visited by asking for them. What remains is
            // typically a misspelt field name.
            for (auto& k : f.UnvisitedKeys()) Problem(where + "." + k + ": unknown field");
        } else {
            Problem(where + ": unknown key " + Quote(key));
        }
    }
}

// Reads into copies that start from the current values, then sets only the parts the block
// contains. This lets it run twice on one object, for the template's block and then the override.
void ObjectBuilder::ApplyTransform(const Json& block, GameObject* go, const std::string& where) {
    const std::string at = where + " [Transform]";
    if (!block.is_object()) {
        Problem(at + ": expected {\"position\", \"rotation\", \"scale\"}, got " + block.dump());
        return;
    }
    Transform* t = go->transform();
    Vector3 position = t->localPosition();
    Quaternion rotation = t->localRotation();
    Vector3 scale = t->localScale();
    Fields f(Fields::Mode::Read, const_cast<Json*>(&block), nullptr);
    f.Field("position", position);
    f.Field("rotation", rotation);
    f.Field("scale", scale);
    for (auto& p : f.problems()) Problem(at + "." + p.field + ": " + p.message);
    for (auto& k : f.UnvisitedKeys()) Problem(at + "." + k + ": unknown field");
    if (block.contains("position")) t->set_localPosition(position);
    if (block.contains("rotation")) t->set_localRotation(rotation);
    if (block.contains("scale")) t->set_localScale(scale);
}

// Unlike ApplyTransform, this reads straight into the live transform through its own Reflect.
// There is no resolver, as with the transform block.
void ObjectBuilder::ApplyRect(const Json& block, GameObject* go, const std::string& where) {
    const std::string at = where + " [RectTransform]";
    if (!block.is_object()) {
        Problem(at + ": expected an object of anchors, pivot and sizes, got " + block.dump());
        return;
    }
    // The object was made with a rect transform; its reflected fields are the block's.
    Fields f(Fields::Mode::Read, const_cast<Json*>(&block), nullptr);
    go->transform()->Reflect(f);
    for (auto& p : f.problems()) Problem(at + "." + p.field + ": " + p.message);
    for (auto& k : f.UnvisitedKeys()) Problem(at + "." + k + ": unknown field");
}

// ------------------------------------------------------------------------------ references

Object* ObjectBuilder::Lookup(const PendingRef& ref, std::string& error) {
    Json value = ref.value;
    // A reference may come bare or wrapped as {"ref": ...}; both continue as the inner value.
    if (value.is_object() && value.contains("ref")) value = value["ref"];
    if (value.is_null()) return nullptr;
    const RefRequest& r = ref.request;
    const Scope& scope = *ref.scope;

    // Object forms count only in copy mode. Elsewhere they fall through to the "expected a
    // reference path" error.
    if (value.is_object() && options_.copyRefs) {
        // Accepts a list of 1 to n non-negative integers, so the get calls below can't meet a
        // wrong type.
        auto numbers = [](const Json& a, size_t n) {
            if (!a.is_array() || a.size() < 1 || a.size() > n) return false;
            for (auto& e : a)
                if (!e.is_number_unsigned()) return false;
            return true;
        };
        if (auto it = value.find("id"); it != value.end() && numbers(*it, 2) && it->size() == 2)
            return Object::Resolve({(*it)[0].get<uint32_t>(), (*it)[1].get<uint32_t>()});
        // [4] is the fifth object of the scope, [4, 0] its transform and [4, 1] its first authored
        // component. An index out of range, or a component that failed to build, gives null
        // without an error.
        if (auto it = value.find("local"); it != value.end() && numbers(*it, 2)) {
            size_t o = (*it)[0].get<size_t>();
            if (o >= scope.objects.size()) return nullptr;
            if (it->size() == 1) return scope.objects[o].go;
            size_t c = (*it)[1].get<size_t>();
            auto& comps = scope.objects[o].components;
            return c < comps.size() ? comps[c] : nullptr;
        }
    }
    if (!value.is_string()) {
        error = "expected a reference path, got " + value.dump();
        return nullptr;
    }

    const std::string text = value.get<std::string>();
    std::string pathPart = text, typeName;
    // "Gun/Barrel#Light" splits into the path "Gun/Barrel" and the type "Light". "#Light" leaves
    // an empty path, which means the holder itself.
    if (auto hash = text.find('#'); hash != std::string::npos) {
        pathPart = text.substr(0, hash);
        typeName = text.substr(hash + 1);
    }
    // Walk from the file's top (nullptr) or from the holder.
    GameObject* at = nullptr;
    size_t pos = 0;
    if (!pathPart.empty() && pathPart[0] == '/') {
        pos = 1;
    } else {
        at = ref.holder.get();
        if (!at) {
            error = "its object is gone";
            return nullptr;
        }
    }
    // Tells where the file ends. A root may have a live parent outside the file, and ".." must not
    // climb into it.
    auto isRoot = [&](GameObject* g) {
        for (auto& [n, root] : scope.roots)
            if (root == g) return true;
        return false;
    };
    // At the top there is no object, so at is null and the next name is looked up among the roots.
    bool atTop = at == nullptr;
    // For "a/b" pos runs 0, 2, 4 and stops past the length 3. An empty path makes one pass with an
    // empty segment, which leaves at on the holder.
    while (pos <= pathPart.size()) {
        size_t slash = pathPart.find('/', pos);
        std::string seg = pathPart.substr(pos, slash == std::string::npos ? std::string::npos
                                                                           : slash - pos);
        pos = slash == std::string::npos ? pathPart.size() + 1 : slash + 1;
        // Doubled and trailing slashes give empty segments, which are ignored like ".".
        if (seg.empty() || seg == ".") continue;
        if (seg == "..") {
            if (atTop) {
                error = "\"" + text + "\" leads out of the file";
                return nullptr;
            }
            if (isRoot(at)) {
                at = nullptr;
                atTop = true;
            } else {
                Transform* p = at->transform()->parent();
                at = p ? p->gameObject() : nullptr;
                atTop = at == nullptr;
            }
            continue;
        }
        GameObject* next = nullptr;
        if (atTop) {
            // Roots match by the name the file knows them by, children below by their live name.
            // Among equal names the first one wins.
            for (auto& [n, root] : scope.roots)
                if (n == seg) {
                    next = root;
                    break;
                }
        } else {
            Transform* t = at->transform();
            for (int i = 0; i < t->childCount(); ++i)
                if (t->GetChild(i)->gameObject()->name() == seg) {
                    next = t->GetChild(i)->gameObject();
                    break;
                }
        }
        if (!next) {
            error = "no object at " + Quote(text);
            return nullptr;
        }
        at = next;
        atTop = false;
    }
    // Paths such as "/" end at the file's top, which is a place and not an object.
    if (atTop || !at) {
        error = Quote(text) + " names no object";
        return nullptr;
    }

    if (!typeName.empty()) {
        const auto* entry = ComponentRegistry::Get().Find(typeName);
        if (!entry) {
            error = "unknown component type " + Quote(typeName) + " in " + Quote(text);
            return nullptr;
        }
        // Separates two failures: a component of the named type is there but the field can't take
        // it, or there is none at all.
        bool wrongKind = false;
        for (auto& c : at->components()) {
            if (!entry->is(c.get())) continue;
            if (r.accepts(c.get())) return c.get();
            wrongKind = true;
        }
        if (wrongKind)
            error = Quote(text) + " is a " + typeName + ", the field wants a " +
                    (r.wantsGameObject ? std::string("GameObject") : WantedName(r));
        else
            error = "no " + typeName + " on " + Quote(pathPart.empty() ? "." : pathPart);
        return nullptr;
    }
    if (r.wantsGameObject) return at;
    // With no type named, the first component the field accepts is taken, in the object's
    // component order.
    for (auto& c : at->components())
        if (r.accepts(c.get())) return c.get();
    error = "no " + WantedName(r) + " on " + Quote(pathPart.empty() ? "." : pathPart);
    return nullptr;
}

// On failure the field isn't assigned at all, so it keeps the value it had; a null found without
// an error is assigned.
void ObjectBuilder::ResolveOne(PendingRef& ref) {
    std::string error;
    Object* target = Lookup(ref, error);
    if (!error.empty()) {
        Problem(ref.where + "." + ref.request.field + ": " + error);
        return;
    }
    ref.request.assign(target);
}

// The order is fixed: references first, then the checks that may look at them, then activation, so
// components wake with their fields complete. The queues are emptied, so a second call doesn't
// repeat earlier work.
void ObjectBuilder::Finish(bool activate) {
    for (auto& p : pending_) ResolveOne(p);
    pending_.clear();
    for (auto& c : checks_) {
        std::string problem = c.check();
        if (!problem.empty()) Problem(c.where + ": " + problem);
    }
    checks_.clear();
    // Without activate the top objects stay inactive and their authored state is dropped with
    // tops_, so waking them is up to the caller.
    if (activate)
        for (auto& t : tops_)
            if (GameObject* go = t.go.get(); go && t.active) go->SetActive(true);
    tops_.clear();
}

}  // namespace engine
