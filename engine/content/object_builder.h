#pragma once
// Builds object trees from content JSON (the node format is described in content.h).
//
// One builder serves one load: a template instance, a scene file or a copy of a live tree, with
// every template nested in it. Objects are built with the top roots inactive; Finish() then
// assigns every reference, runs the checks fields asked for, and gives each top root its authored
// active state, so Awake and OnEnable see all fields set.
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/content/reflect.h"

namespace engine {

class GameObject;
class Transform;
class Component;

class ObjectBuilder {
public:
    // Objects below this many levels of children (counted through nested templates) are a
    // content error and left out.
    static constexpr int kMaxObjectDepth = 256;

    struct Files {
        // A template document's root node, or nullptr with `error` set.
        std::function<const Json*(const std::string& path, std::string& error)> loadTemplate;
        // Whether a template path names a file.
        std::function<bool(const std::string& path)> templateExists;
        // How a content path is named in messages ("content/templates/x.json").
        std::function<std::string(const std::string& path)> displayName;
    };
    struct Options {
        bool logErrors = true;
        // References written by ObjectWriter's copy mode ({"local": ...}, {"id": ...}) are
        // accepted; content files only use paths.
        bool copyRefs = false;
    };

    ObjectBuilder(Files files, Options options);
    ~ObjectBuilder();
    ObjectBuilder(const ObjectBuilder&) = delete;
    ObjectBuilder& operator=(const ObjectBuilder&) = delete;

    // Builds one root node under `parent`, named `name` when given. `file` names the source in
    // messages. With `worldPositionStays` the node's transform is taken as world placement.
    GameObject* BuildRoot(const Json& node, const std::string& file, Transform* parent,
                          const std::string* name = nullptr, bool worldPositionStays = false);
    // Builds a scene's root objects into the active scene.
    std::vector<GameObject*> BuildScene(const Json& objects, const std::string& file);

    // Assigns references and runs field checks; then, when `activate`, sets each top root's
    // authored active state (else they stay inactive, as a content check wants).
    void Finish(bool activate = true);

    const std::vector<std::string>& problems() const { return problems_; }
    void Problem(std::string line);

private:
    struct Scope;
    struct Record;
    struct Overrides;
    class Resolver;
    struct PendingRef;

    GameObject* BuildNode(const Json& node, Scope& scope, Transform* parent,
                          const std::string& parentPath, const Overrides* overrides, bool top);
    GameObject* BuildNested(const Json& node, Scope& scope, Transform* parent,
                            const std::string& parentPath, bool top);
    void BuildComponent(const Json& node, Scope& scope, GameObject* go, const std::string& path,
                        size_t record);
    void ApplyTransform(const Json& block, GameObject* go, const std::string& where);
    void ApplyRect(const Json& block, GameObject* go, const std::string& where);
    void ResolveOne(PendingRef& ref);
    Object* Lookup(const PendingRef& ref, std::string& error);

    Files files_;
    Options options_;
    std::deque<Scope> scopes_;
    std::vector<PendingRef> pending_;
    struct Check {
        std::string where;
        std::function<std::string()> check;
    };
    std::vector<Check> checks_;
    struct TopRoot {
        Ref<GameObject> go;
        bool active;
    };
    std::vector<TopRoot> tops_;
    std::vector<std::string> nesting_;  // template files being built, to stop a loop
    int depth_ = 0;                     // levels of children above the node being built
    std::set<const void*> uniques_;     // registry entries of unique types built so far
    std::vector<std::string> problems_;
};

}  // namespace engine
