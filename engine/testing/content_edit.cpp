/*
 * Lets a test load a content file, find the part it wants by object path or component type, change
 * it and register the result as a new template. The edits are made on a parsed copy in memory.
 */
#include "engine/testing/content_edit.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine::testing {

Json ReadContent(const std::string& path) {
    std::ifstream in(Content::FilePath(path));
    return Json::parse(in);
}

// Walks one name per step: "A/B" looks for A, then for B among A's children. An empty path gives
// the object itself, and a missing name gives null. Among children of the same name the last one
// wins.
Json* ChildAt(Json& object, const std::string& path) {
    Json* at = &object;
    size_t from = 0;
    while (from < path.size()) {
        const size_t slash = path.find('/', from);
        const std::string name =
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        Json* next = nullptr;
        for (auto& c : (*at)["children"])
            if (c["name"] == name) next = &c;
        if (!next) return nullptr;
        at = next;
        from = slash == std::string::npos ? path.size() : slash + 1;
    }
    return at;
}

Json& ComponentFields(Json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c["fields"];
    ADD_FAILURE() << "no " << type;
    // The failure does not end the test, so the caller still needs a reference that outlives this
    // call.
    static Json none;
    return none;
}

std::string EditedTemplate(const std::string& path, const std::function<void(Json& root)>& edit) {
    Json doc = ReadContent(path);
    edit(doc["template"]);
    // Gives each call its own path, such as test/edited1/ and then test/edited2/ before the
    // original one.
    static int serial = 0;
    const std::string out = "test/edited" + std::to_string(++serial) + "/" + path;
    Content::AddTemplate(out, doc);
    return out;
}

}  // namespace engine::testing
