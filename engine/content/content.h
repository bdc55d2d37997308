#pragma once
// Scenes and templates from JSON under the content folder.
//
// A scene file:     { "scene": "Main", "objects": [ <object>, ... ] }
// A template file:  { "template": <object> }
//
// An object:
//   {
//     "name": "Panel",                    default "GameObject"
//     "active": true,                     default true
//     "layer": 5 or "UI",                 0-31 or a layer name (LayerMask), default 0
//     "tag": "Player",
//     "transform": { "position": [x, y, z], "rotation": [ex, ey, ez] or {"quat": [x, y, z, w]},
//                    "scale": [x, y, z] },                   local values
//     "rect": { "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "sizeDelta": [w, h],
//               "anchoredPosition": [x, y] },     makes the transform a RectTransform
//     "components": [ { "type": "Image", "enabled": true, "fields": { "_color": "#ff0000" } } ],
//     "children": [ <object>, ... ]
//   }
// or, in place of an object, an instance of another template file, optionally renamed, moved or
// (de)activated:
//   { "template": "templates/hat.json", "name": "Hat", "transform": {...}, "active": false }
//
// References (Ref<GameObject>, Ref<SomeComponent> fields) are paths inside the same file:
// "/Root/Child/Leaf" from the file's top (a scene's roots by name, a template's root by its
// authored name), or "./Child", "../Sibling" from the object holding the field. A component
// reference takes the first component of the wanted type there; "path#TypeName" picks by
// registered type. null or absent: no reference. Paths in a nested template stay inside it.
//
// Loading builds the tree with its top roots inactive, sets every field and reference, then
// gives the roots their authored active state: Awake and OnEnable see a complete tree.
//
// Limits: objects nest at most 256 levels deep (ObjectBuilder::kMaxObjectDepth, through nested
// templates too), a file at most kMaxJsonDepth levels of JSON; beyond them is a content error.
// A component type that must be unique (ComponentRegistry::Entry::unique) appears once per
// load: further copies are errors and left out.
//
// Bad content (unknown type, field or key, wrong value type, dangling reference, malformed JSON,
// missing file) is logged as one Log::Error line per problem naming the file, the object path and
// the field, e.g.
//   content/scenes/main.json: /GameManager/UI/Panel [Image]._color: expected a colour ...
// and the object is still built with everything that was fine.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"

namespace engine {

class Transform;

class Content {
public:
    static constexpr int kMaxJsonDepth = 1024;

    // The content folder (default: the build's content/ folder). Paths are relative to it.
    static void SetRoot(const std::string& dir);
    static const std::string& root();
    // The file a content path names.
    static std::string FilePath(const std::string& path);

    // The root object of a template file, parsed once and kept; nullptr (and an error logged)
    // when the file is missing or bad.
    static const Json* LoadTemplate(const std::string& path);
    // Puts a template document ({"template": {...}}) in the cache under `path`, as if read from
    // that file (templates built by code, tests).
    static void AddTemplate(const std::string& path, Json document);
    static void ClearCache();

    // A new instance of a template under `parent` (in the active scene when null), named after
    // the template's root with "(Clone)". With `worldPositionStays` the authored placement is
    // the world placement, kept under the parent. nullptr (and an error) when it can't load.
    static GameObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    // A copy of a live object tree. References inside the tree point into the copy, references
    // to anything else stay. Without a parent the copy takes the original's world placement.
    static GameObject* Instantiate(GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);

    // Builds a scene file's roots into the active scene; false when the file couldn't be read.
    static bool LoadSceneFile(const std::string& path);
    // World::LoadScene(name) then loads scenes/<name>.json.
    static void InstallSceneSource();
    static bool HasScene(const std::string& name);

    // A live tree as a template document, references inside it as paths.
    static Json ToTemplate(GameObject* root);

    // Loads every .json under `dir` (as the content folder) into a scratch world and returns
    // every problem found; a folder without any is one problem. Files that are neither scenes
    // nor templates only need to parse, unless a file check claims them.
    static std::vector<std::string> Check(const std::string& dir);
    // Check, printing each problem and a summary on stdout; returns the number of problems.
    static int CheckAndReport(const std::string& dir);
    // For other JSON content (level records, configuration), and for what a scene's build can't
    // see: called by Check for every scene file and every file that is neither scene nor
    // template, with the content path ("levels/a.json"), how to name it in messages and the
    // parsed document; adds its problems to `out`.
    using FileCheck = std::function<void(const std::string& path, const std::string& display,
                                         const Json& document, std::vector<std::string>& out)>;
    static int AddFileCheck(FileCheck check);
    static void RemoveFileCheck(int id);
    // The folder Check is reading, while a file check runs; empty otherwise.
    static const std::string& CheckRoot();
};

GameObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);

// The template's root component of type T (nullptr when the root has none).
template <typename T>
T* Instantiate(const TemplateRef& t, Transform* parent = nullptr, bool worldPositionStays = false) {
    GameObject* go = Content::Instantiate(t, parent, worldPositionStays);
    return go ? go->GetComponent<T>() : nullptr;
}
// A copy of the component's object; returns the copy's matching component.
template <typename T, typename = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    if (!original) return nullptr;
    GameObject* src = original->gameObject();
    auto mine = src->template GetComponents<T>();
    size_t index = 0;
    while (index < mine.size() && mine[index] != original) ++index;
    GameObject* go = Content::Instantiate(src, parent, worldPositionStays);
    if (!go) return nullptr;
    auto theirs = go->template GetComponents<T>();
    return index < theirs.size() ? theirs[index] : nullptr;
}

}  // namespace engine
