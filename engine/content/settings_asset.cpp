/*
 * Loads and checks JSON records that name their type under "settings" and hold their values under
 * "fields". Read uses the caller's reader, while the content file check gets one from the
 * registered Maker; both go through CheckDocument, so they report the same problems. The cache is
 * separate: Read neither consults nor fills it, so callers combine Cached, Read and Keep
 * themselves. Records are kept as shared_ptr<void>, which leaves knowing the real type to the
 * caller.
 */
#include "engine/content/settings_asset.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Maker = std::function<void(Fields&)> (*)();

// Types describe code: registered once, kept across resets.
std::map<std::string, Maker>& Types() {
    // A function-local static exists from its first use, so a Register call in another file's
    // static initialiser finds the map ready.
    static std::map<std::string, Maker> types;
    return types;
}
std::map<std::string, std::shared_ptr<void>>& Cache() {
    static std::map<std::string, std::shared_ptr<void>> cache;
    return cache;
}
ENGINE_STATIC_RESET([] { Cache().clear(); });

// Gives an empty string for a document that is not an object or has no string under "settings".
std::string TypeOf(const Json& doc) {
    auto it = doc.is_object() ? doc.find("settings") : doc.end();
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool ParseFile(const std::string& file, Json& out) {
    std::ifstream in(file);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error yields a discarded value, which the return line
    // turns into false. By then out has been overwritten.
    out = Json::parse(text.str(), nullptr, false);
    return !out.is_discarded();
}

// The problems of one settings document, each naming the display path and the field.
std::vector<std::string> CheckDocument(const Json& doc, const std::string& display,
                                       const char* wantedType, const std::function<void(Fields&)>* reader) {
    // Unknown top-level keys are collected first and don't stop the check. A bad type or a
    // "fields" that isn't an object does, because the reader can't run without them.
    std::vector<std::string> problems;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "settings" && it.key() != "fields")
            problems.push_back(display + ": unknown key '" + it.key() + "'");
    auto type = doc.find("settings");
    if (type == doc.end() || !type->is_string()) {
        problems.push_back(display + ": \"settings\" must name the record type");
        return problems;
    }
    const std::string name = type->get<std::string>();
    // Declared at function level because reader may point to it until the end of the function.
    std::function<void(Fields&)> made;
    if (wantedType && name != wantedType) {
        problems.push_back(display + ": a " + name + " record, not " + wantedType);
        return problems;
    }
    if (!reader) {
        auto t = Types().find(name);
        if (t == Types().end()) {
            problems.push_back(display + ": unknown settings type '" + name + "'");
            return problems;
        }
        made = t->second();
        reader = &made;
    }
    // A missing "fields" counts as an empty object, so the reader still runs.
    Json fields = doc.value("fields", Json::object());
    if (!fields.is_object()) {
        problems.push_back(display + ": \"fields\" must be an object");
        return problems;
    }
    Fields f(Fields::Mode::Read, &fields, nullptr);
    (*reader)(f);
    // Both lists are complete only after the reader has run, since a key counts as unvisited when
    // the reader didn't ask for it.
    for (auto& e : f.errors()) problems.push_back(display + ": [" + name + "]." + e);
    for (auto& k : f.UnvisitedKeys())
        problems.push_back(display + ": [" + name + "]." + k + ": unknown field");
    return problems;
}

[[maybe_unused]] const int s_check = Content::AddFileCheck(
    [](const std::string&, const std::string& display, const Json& doc,
       std::vector<std::string>& out) {
        // Other content files have no "settings" key and are left to their own checks.
        if (!doc.is_object() || !doc.contains("settings")) return;
        for (auto& p : CheckDocument(doc, display, nullptr, nullptr)) out.push_back(p);
    });

}  // namespace

// A repeated name replaces the earlier Maker. The constant true lets the call initialise a static
// variable.
bool SettingsAssets::Register(const std::string& typeName, Maker make) {
    Types()[typeName] = make;
    return true;
}

// Records that callers still share stay alive; only the cache's own references go.
void SettingsAssets::ClearCache() { Cache().clear(); }

std::shared_ptr<void> SettingsAssets::Cached(const std::string& path) {
    auto it = Cache().find(path);
    return it == Cache().end() ? nullptr : it->second;
}

void SettingsAssets::Keep(const std::string& path, std::shared_ptr<void> record) {
    Cache()[path] = std::move(record);
}

// True means the file was parsed and has the wanted type. Problems in its fields are logged but
// don't change the result.
bool SettingsAssets::Read(const std::string& path, const char* typeName, const Reader& reader) {
    const std::string file = Content::FilePath(path);
    Json doc;
    if (!ParseFile(file, doc)) {
        Log::Error("{}: settings file missing or not valid JSON", file);
        return false;
    }
    if (TypeOf(doc) != typeName) {
        Log::Error("{}: not a {} record", file, typeName);
        return false;
    }
    for (auto& p : CheckDocument(doc, file, typeName, &reader)) Log::Error("{}", p);
    return true;
}

std::vector<std::string> SettingsAssets::Find(const std::string& folder, const std::string& typeName) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path root = Content::root();
    const fs::path dir = root / folder;
    // A missing folder sets ec, so the loop never starts and the result is empty. An error during
    // the walk ends it with what was found so far.
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        Json doc;
        if (!ParseFile(it->path().string(), doc) || TypeOf(doc) != typeName) continue;
        // Paths are relative to the content root, not to folder: searching "ui" gives "ui/a.json".
        out.push_back(it->path().lexically_relative(root).generic_string());
    }
    // Directory iteration has no specified order, so sorting keeps the result stable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
