// The content check's look at the main scene: every level record must name a kind that one of
// the scene's minigame templates is authored as, or that level would show an empty screen.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/levels/mini_game_types.h"
#include "engine/content/content.h"

namespace {

using engine::Json;

// Parsing runs with exceptions switched off, so broken JSON comes back as a discarded value. A
// file that can't be opened and one that can't be parsed therefore both end as an empty result,
// and neither stops the check.
std::optional<Json> ReadJson(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

// The "_gameType" a template's root is authored with, following a root that is itself an
// instance of another template; as the minigame host finds it.
std::optional<MiniGameTypes> AuthoredKind(const std::string& root, const std::string& path,
                                          int depth = 0) {
    // The first template is read at depth 0, so a chain of at most nine files is followed. This
    // also ends the recursion when templates name each other in a circle.
    if (depth > 8) return std::nullopt;
    auto doc = ReadJson(root + "/" + path);
    if (!doc || !doc->is_object()) return std::nullopt;
    auto top = doc->find("template");
    if (top == doc->end() || !top->is_object()) return std::nullopt;
    // The root's own components are searched before any nested template, so a kind authored here
    // wins over the one it would inherit. The first component that holds a number or a string
    // under "_gameType" decides, and the search stops there.
    if (auto comps = top->find("components"); comps != top->end() && comps->is_array()) {
        for (auto& c : *comps) {
            if (!c.is_object()) continue;
            auto fields = c.find("fields");
            if (fields == c.end() || !fields->is_object()) continue;
            auto kind = fields->find("_gameType");
            if (kind == fields->end()) continue;
            if (kind->is_number_integer()) return static_cast<MiniGameTypes>(kind->get<int>());
            if (kind->is_string()) return ParseMiniGameTypes(kind->get<std::string>());
        }
    }
    // The nested path is resolved against the same root folder, not against the folder of the
    // template that names it.
    if (auto nested = top->find("template"); nested != top->end() && nested->is_string())
        return AuthoredKind(root, nested->get<std::string>(), depth + 1);
    return std::nullopt;
}

// Gathers the kinds the listed templates are authored as, then looks up each level record's kind
// among them. If the template list is absent, the set stays empty and every record with a readable
// kind is reported.
void CheckGameManager(const std::string& root, const std::string& where, const Json& fields,
                      std::vector<std::string>& out) {
    std::vector<MiniGameTypes> kinds;
    if (auto list = fields.find("MiniGamesPrefabList"); list != fields.end() && list->is_object())
        if (auto refs = list->find("MiniGamePrefabs"); refs != list->end() && refs->is_array())
            for (auto& ref : *refs)
                if (ref.is_string())
                    if (auto kind = AuthoredKind(root, ref.get<std::string>())) kinds.push_back(*kind);
    auto list = fields.find("LevelManagerLevelList");
    if (list == fields.end() || !list->is_object()) return;
    auto levels = list->find("Levels");
    if (levels == list->end() || !levels->is_array()) return;
    // The index counts skipped records too, so the number in a message is the record's position in
    // the file.
    for (size_t i = 0; i < levels->size(); ++i) {
        const Json& record = (*levels)[i];
        if (!record.is_object()) continue;
        auto type = record.find("_miniGameType");
        if (type == record.end()) continue;
        std::optional<MiniGameTypes> kind;
        // A kind may be written as a number or as a name. Any other JSON type leaves it empty, and
        // the record is passed over below.
        if (type->is_number_integer()) kind = static_cast<MiniGameTypes>(type->get<int>());
        if (type->is_string()) kind = ParseMiniGameTypes(type->get<std::string>());
        if (!kind) continue;  // the scene's own build reports a kind it can't read
        bool found = false;
        for (auto k : kinds) found = found || k == *kind;
        if (found) continue;
        std::string name = record.value("_levelName", std::string());
        // For the record at index 1 named Xa with kind IDFather, the line ends "Levels[1] (Xa):
        // kind IDFather has no template in MiniGamesPrefabList". A record without a name loses the
        // bracketed part.
        out.push_back(where + ".LevelManagerLevelList.Levels[" + std::to_string(i) + "]" +
                      (name.empty() ? "" : " (" + name + ")") + ": kind " + ToString(*kind) +
                      " has no template in MiniGamesPrefabList");
    }
}

// Goes depth first through a node and its children, building the slash-separated path used in
// messages. A top node starts from an empty parent path, so one named GameManager becomes
// "/GameManager", and a node without a string name counts as "GameObject".
void Walk(const std::string& root, const std::string& file, const Json& node,
          const std::string& parentPath, std::vector<std::string>& out) {
    if (!node.is_object()) return;
    const std::string path =
        parentPath + "/" + (node.contains("name") && node["name"].is_string()
                                ? node["name"].get<std::string>()
                                : std::string("GameObject"));
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (auto& c : *comps)
            if (c.is_object() && c.value("type", std::string()) == "GameManager")
                if (auto fields = c.find("fields"); fields != c.end() && fields->is_object())
                    CheckGameManager(root, file + ": " + path + " [GameManager]", *fields, out);
    if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (auto& child : *children) Walk(root, file, child, path, out);
}

// The constant exists for its initializer, which adds the check during static initialization;
// nobody reads its value. The root is asked for when a file is checked rather than here, because
// templates must be looked up under the content folder being checked at that moment.
[[maybe_unused]] const int kRegistered = engine::Content::AddFileCheck(
    [](const std::string&, const std::string& display, const Json& doc,
       std::vector<std::string>& out) {
        // A document without an "objects" array holds no scene nodes to walk, so it passes without
        // a message.
        if (!doc.is_object()) return;
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array()) return;
        for (auto& node : *objects) Walk(engine::Content::CheckRoot(), display, node, "", out);
    });

}  // namespace
