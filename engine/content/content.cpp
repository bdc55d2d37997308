/*
 * Loads JSON documents from a content folder and turns them into game objects, in the current
 * world or, for Check, in a scratch one. ContentFiles locates, reads and caches the documents, and
 * ObjectBuilder reaches it through callbacks while it makes the objects. The static functions of
 * Content work on one shared ContentFiles, so its root and caches hold for the whole process,
 * whereas Check makes its own. Copying a live object takes the same road: it is written to JSON
 * and built again. Read errors travel up as strings until a caller logs or collects them.
 */
#include "engine/content/content.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/content/object_builder.h"
#include "engine/content/object_path.h"
#include "engine/content/object_writer.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"

#ifndef BRAMBLE_CONTENT_DIR
// Used when the build defines no folder; being relative, it then depends on the working directory.
#define BRAMBLE_CONTENT_DIR "content"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

// Walks a document's nesting without building it; on the first value deeper than the limit
// names the objects down to it by their "name"s, as far as they were seen.
class DepthProbe {
public:
    using J = Json;
    // Returning true lets the parser go on; false stops it at once.
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(J::number_integer_t) { return true; }
    bool number_unsigned(J::number_unsigned_t) { return true; }
    bool number_float(J::number_float_t, const J::string_t&) { return true; }
    bool string(J::string_t& s) {
        // A string counts as a name only directly inside an object. Strings in an array are passed
        // over, because the innermost frame is then the array's.
        if (!frames_.empty() && frames_.back().object && frames_.back().key == "name")
            frames_.back().name = s;
        return true;
    }
    bool binary(J::binary_t&) { return true; }
    bool start_object(std::size_t) { return Push(true); }
    bool key(J::string_t& k) {
        frames_.back().key = k;
        return true;
    }
    bool end_object() {
        frames_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Push(false); }
    bool end_array() {
        frames_.pop_back();
        return true;
    }
    // tooDeep stays false on a syntax error, so Read goes on to the real parse, which supplies the
    // message.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

    bool tooDeep = false;
    // Meant for after a refused Push: parsing has stopped, so frames_ still holds each container
    // that was open at that point.
    std::string Path() const {
        std::vector<std::string> names;
        for (const auto& f : frames_)
            if (f.object && !f.name.empty()) names.push_back(f.name);
        std::string out;
        const size_t n = names.size();
        for (size_t i = 0; i < n; ++i) {
            // Long paths keep the first four and last four names. With 12 names, i jumps from 4 to
            // 8 and the gap reads "...(4 more)...".
            if (n > 8 && i == 4) {
                out += "/...(" + std::to_string(n - 8) + " more)...";
                i = n - 4;
            }
            out += "/" + names[i];
        }
        return out.empty() ? "/" : out;
    }

private:
    // One open object or array; `key` is the latest key seen in it, `name` stays empty until its
    // "name" value has been read.
    struct Frame {
        bool object;
        std::string key, name;
    };
    bool Push(bool object) {
        // Tested before pushing, so a document with exactly kMaxJsonDepth levels passes and the
        // next level is refused.
        if (frames_.size() >= static_cast<size_t>(Content::kMaxJsonDepth)) {
            tooDeep = true;
            return false;
        }
        frames_.push_back({object, {}, {}});
        return true;
    }
    std::vector<Frame> frames_;
};

bool TooDeep(const std::string& text, std::string& at) {
    DepthProbe probe;
    // The result is ignored since it is false for syntax errors as well; only tooDeep tells the
    // two apart.
    Json::sax_parse(text, &probe);
    if (probe.tooDeep) at = probe.Path();
    return probe.tooDeep;
}

std::string Normalise(const std::string& path) {
    // Works on the text alone and never asks the disk: "a/./b/../c/" becomes "a/c". The caches use
    // the outcome as key, so different spellings of a path share one entry.
    std::string p = fs::path(path).lexically_normal().generic_string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// One content folder: where files are and the templates read from it.
class ContentFiles {
public:
    explicit ContentFiles(std::string root) { SetRoot(std::move(root)); }

    void SetRoot(std::string root) {
        root_ = Normalise(root);
        std::string leaf = fs::path(root_).filename().generic_string();
        // For the root "/data/content" messages start with "content/"; a root of "/" has no last
        // part and gives no prefix.
        prefix_ = leaf.empty() ? "" : leaf + "/";
        // Both caches are keyed by paths relative to the root, so they mean nothing under another
        // one.
        templates_.clear();
        exists_.clear();
    }
    const std::string& root() const { return root_; }

    std::string FilePath(const std::string& path) const {
        fs::path p(path);
        return p.is_absolute() ? Normalise(path) : Normalise(root_ + "/" + path);
    }
    std::string Display(const std::string& path) const {
        fs::path p(path);
        if (!p.is_absolute()) return prefix_ + Normalise(path);
        std::string rel = fs::path(Normalise(path)).lexically_relative(root_).generic_string();
        // Under "/data/content", "/data/content/ui/a.json" shows as "content/ui/a.json".
        // "/tmp/a.json" would come out with leading "..", so it is shown in full, as is a path
        // with no relative form.
        if (!rel.empty() && rel.rfind("..", 0) != 0) return prefix_ + rel;
        return Normalise(path);
    }

    // The parsed document, or nullptr with `error` set (naming the file).
    std::shared_ptr<const Json> Read(const std::string& path, std::string& error) const {
        const std::string file = FilePath(path);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = Display(path) + ": no such file";
            return nullptr;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        // Refused before it is parsed: copying, printing or walking a deeper document would
        // recurse past the stack.
        std::string deepAt;
        if (TooDeep(text, deepAt)) {
            error = Display(path) + ": " + deepAt + ": nested deeper than " +
                    std::to_string(Content::kMaxJsonDepth) + " levels of JSON";
            return nullptr;
        }
        Json doc;
        try {
            doc = Json::parse(text);
        } catch (const Json::exception& e) {
            std::string what = e.what();
            // Drops the library's "[json.exception...] " tag in front of the readable part.
            if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
            error = Display(path) + ": malformed JSON: " + what;
            return nullptr;
        }
        return std::make_shared<const Json>(std::move(doc));
    }

    // The pointer leads into the cached document: it is good until Clear, SetRoot or an Add for
    // the same path. A failed read isn't cached, so the next call tries the file again.
    const Json* Template(const std::string& path, std::string& error) {
        const std::string key = Normalise(path);
        auto it = templates_.find(key);
        if (it == templates_.end()) {
            auto doc = Read(path, error);
            if (!doc) return nullptr;
            it = templates_.emplace(key, std::move(doc)).first;
        }
        const Json& doc = *it->second;
        auto root = doc.is_object() ? doc.find("template") : doc.end();
        // The document is in the cache by now even if it fails here, so asking again gives the
        // same error without touching the disk.
        if (root == doc.end() || !root->is_object()) {
            error = Display(path) + ": not a template file (it needs a \"template\" object)";
            return nullptr;
        }
        return &*root;
    }

    // Takes the whole document, including its outer "template" key. Since Template looks in the
    // map first, an added document wins over a file of the same path.
    void Add(const std::string& path, Json document) {
        templates_[Normalise(path)] = std::make_shared<const Json>(std::move(document));
    }

    bool Exists(const std::string& path) {
        const std::string key = Normalise(path);
        if (templates_.count(key)) return true;
        auto it = exists_.find(key);
        if (it == exists_.end()) {
            std::error_code ec;
            // A "no" is remembered as well: a file created afterwards is not noticed until Clear
            // or SetRoot.
            it = exists_.emplace(key, fs::is_regular_file(FilePath(path), ec)).first;
        }
        return it->second;
    }

    void Clear() {
        templates_.clear();
        exists_.clear();
    }

    // The callbacks capture `this`, so the ContentFiles must outlive any builder that holds them.
    ObjectBuilder::Files BuilderFiles() {
        ObjectBuilder::Files f;
        f.loadTemplate = [this](const std::string& p, std::string& e) { return Template(p, e); };
        f.templateExists = [this](const std::string& p) { return Exists(p); };
        f.displayName = [this](const std::string& p) { return Display(p); };
        return f;
    }

private:
    std::string root_;
    std::string prefix_;
    std::map<std::string, std::shared_ptr<const Json>> templates_;
    std::map<std::string, bool> exists_;
};

ContentFiles& Files() {
    // Built on first use, so code that runs during static initialisation can already call it.
    static ContentFiles files(BRAMBLE_CONTENT_DIR);
    return files;
}

std::string& CheckRootValue() {
    static std::string root;
    return root;
}

// Registered by game modules at start-up, so not cleared between tests.
std::vector<std::pair<int, Content::FileCheck>>& FileChecks() {
    static std::vector<std::pair<int, Content::FileCheck>> checks;
    return checks;
}

// Going through SetRoot also empties both caches.
ENGINE_STATIC_RESET([] { Files().SetRoot(BRAMBLE_CONTENT_DIR); });

// Builds a scene document's roots; false when it isn't one.
bool BuildSceneDocument(ObjectBuilder& b, const Json& doc, const std::string& display) {
    if (!doc.is_object() || !doc.contains("objects")) {
        b.Problem(display + ": not a scene file (it needs an \"objects\" list)");
        return false;
    }
    // Unknown keys and a wrong "scene" value are reported, but the objects are still built and the
    // result is still true.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scene" && it.key() != "objects")
            b.Problem(display + ": unknown key \"" + it.key() + "\"");
    if (auto it = doc.find("scene"); it != doc.end() && !it->is_string())
        b.Problem(display + " scene: expected the scene's name, got " + it->dump());
    b.BuildScene(doc["objects"], display);
    return true;
}

}  // namespace

void Content::SetRoot(const std::string& dir) { Files().SetRoot(dir); }
const std::string& Content::root() { return Files().root(); }
std::string Content::FilePath(const std::string& path) { return Files().FilePath(path); }

const Json* Content::LoadTemplate(const std::string& path) {
    std::string error;
    const Json* root = Files().Template(path, error);
    if (!root) Log::Error("{}", error);
    return root;
}

void Content::AddTemplate(const std::string& path, Json document) {
    Files().Add(path, std::move(document));
}

// Pointers that LoadTemplate returned earlier dangle after this.
void Content::ClearCache() { Files().Clear(); }

GameObject* Content::Instantiate(const TemplateRef& t, Transform* parent,
                                 bool worldPositionStays) {
    if (t.empty()) {
        Log::Error("Instantiate: no template given");
        return nullptr;
    }
    ContentFiles& files = Files();
    std::string error;
    const Json* root = files.Template(t.path, error);
    if (!root) {
        Log::Error("{}", error);
        return nullptr;
    }
    // A template named "Enemy" gives "Enemy(Clone)"; without a string name it is
    // "GameObject(Clone)".
    std::string name = "GameObject";
    if (auto it = root->find("name"); it != root->end() && it->is_string())
        name = it->get<std::string>();
    name += "(Clone)";
    ObjectBuilder b(files.BuilderFiles(), {});
    GameObject* go = b.BuildRoot(*root, files.Display(t.path), parent, &name, worldPositionStays);
    b.Finish();
    return go;
}

GameObject* Content::Instantiate(GameObject* original, Transform* parent,
                                 bool worldPositionStays) {
    // An object already marked for destruction is refused too, not just one whose id no longer
    // resolves.
    if (!original || original->IsBeingDestroyed() || !Object::Resolve(original->id())) {
        Log::Error("Instantiate: the object to copy is null or destroyed");
        return nullptr;
    }
    // With no parent the copy is always placed in world space. Writer and builder get the same
    // flag, as the builder has to read the transform in the space the writer used.
    const bool world = !parent || worldPositionStays;
    ObjectWriter w(original, ObjectWriter::Refs::Copy, world);
    Json node = w.Write();
    std::string name = original->name() + "(Clone)";
    ObjectBuilder::Options options;
    // Pairs with Refs::Copy above: references were written in the form for copies, and the builder
    // must read them that way.
    options.copyRefs = true;
    ObjectBuilder b(Files().BuilderFiles(), options);
    GameObject* go =
        b.BuildRoot(node, "copy of '" + ObjectPath(original) + "'", parent, &name, world);
    b.Finish();
    return go;
}

bool Content::LoadSceneFile(const std::string& path) {
    ContentFiles& files = Files();
    std::string error;
    // Uses Read, not Template, so the scene file is read afresh on each load, while templates it
    // uses may come from the cache.
    auto doc = files.Read(path, error);
    if (!doc) {
        Log::Error("{}", error);
        return false;
    }
    ObjectBuilder b(files.BuilderFiles(), {});
    // False only means the document has no scene shape; problems inside its objects don't change
    // the result.
    bool ok = BuildSceneDocument(b, *doc, files.Display(path));
    b.Finish();
    return ok;
}

bool Content::HasScene(const std::string& name) {
    std::error_code ec;
    // An empty name is turned down first, as it would otherwise ask for "scenes/.json".
    return !name.empty() && fs::is_regular_file(FilePath("scenes/" + name + ".json"), ec);
}

void Content::InstallSceneSource() {
    World* w = World::Current();
    if (!w) {
        Log::Error("Content::InstallSceneSource: no world");
        return;
    }
    World::SceneSource source;
    // The callbacks capture nothing and look up the shared root when called, so a later SetRoot
    // applies to them. The source itself is set on this one world.
    source.Has = [](const std::string& name) { return HasScene(name); };
    source.Build = [](const std::string& name) { return LoadSceneFile("scenes/" + name + ".json"); };
    w->SetSceneSource(std::move(source));
}

Json Content::ToTemplate(GameObject* root) {
    if (!root) return nullptr;
    ObjectWriter w(root, ObjectWriter::Refs::Paths);
    // Wrapped under "template", so the result can go straight to AddTemplate or into a file.
    return Json{{"template", w.Write()}};
}

const std::string& Content::CheckRoot() { return CheckRootValue(); }

int Content::AddFileCheck(FileCheck check) {
    static int next = 0;
    // Ids start at 1 and are not reused after a removal, so an old id can't remove someone else's
    // check.
    FileChecks().emplace_back(++next, std::move(check));
    return next;
}

void Content::RemoveFileCheck(int id) {
    auto& checks = FileChecks();
    checks.erase(std::remove_if(checks.begin(), checks.end(),
                                [id](const auto& c) { return c.first == id; }),
                 checks.end());
}

std::vector<std::string> Content::Check(const std::string& dir) {
    std::vector<std::string> out;
    // A separate instance, so checking a folder leaves the game's root and cached templates alone.
    ContentFiles files(dir);
    std::error_code ec;
    if (!fs::is_directory(files.root(), ec)) {
        out.push_back(files.root() + ": no such folder");
        return out;
    }
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(files.root(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            paths.push_back(it->path().lexically_relative(files.root()).generic_string());
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(paths.begin(), paths.end());
    if (paths.empty()) {
        out.push_back(files.root() + ": no content (not one .json file under it)");
        return out;
    }
    // Gives file checks the folder through CheckRoot while this runs, and empties it again on
    // whichever way the function is left.
    struct RootScope {
        explicit RootScope(std::string r) { CheckRootValue() = std::move(r); }
        ~RootScope() { CheckRootValue().clear(); }
    } rootScope(files.root());

    // Remembered so it can be made current again at the end, once the inner block has destroyed
    // the scratch world.
    World* previous = World::Current();
    {
        // Nothing is activated: a check reads content, it doesn't run the game.
        World scratch;
        std::set<std::string> seen;
        // A broken template used by several files would give the same line each time; only the
        // first is kept, in the order found.
        auto add = [&](const std::string& line) {
            if (seen.insert(line).second) out.push_back(line);
        };
        for (const std::string& path : paths) {
            const std::string display = files.Display(path);
            std::string error;
            auto doc = files.Read(path, error);
            if (!doc) {
                add(error);
                continue;
            }
            ObjectBuilder::Options options;
            // The problems are returned to the caller, so logging them too would report them
            // twice.
            options.logErrors = false;
            ObjectBuilder b(files.BuilderFiles(), options);
            if (doc->is_object() && doc->contains("template")) {
                // The key is known to exist, but Template also insists that its value is an
                // object. Templates are not shown to the registered file checks.
                std::string err;
                if (const Json* root = files.Template(path, err))
                    b.BuildRoot(*root, display, nullptr);
                else
                    b.Problem(err);
            } else if (doc->is_object() && (doc->contains("objects") || doc->contains("scene"))) {
                // Having "scene" alone is enough to get here, so a scene file that lacks its
                // "objects" list is reported as such.
                BuildSceneDocument(b, *doc, display);
                std::vector<std::string> more;
                for (auto& [id, check] : FileChecks()) check(path, display, *doc, more);
                for (auto& line : more) b.Problem(line);
            } else {
                // Any other document is left to the file checks; if they add nothing, it passes
                // without a word. No objects were built, so the builder is not finished.
                std::vector<std::string> more;
                for (auto& [id, check] : FileChecks()) check(path, display, *doc, more);
                for (auto& line : more) add(line);
                continue;
            }
            b.Finish(false);
            // Read after Finish, so that problems added during it are included.
            for (auto& line : b.problems()) add(line);
        }
    }
    if (previous) previous->MakeCurrent();
    return out;
}

int Content::CheckAndReport(const std::string& dir) {
    auto problems = Check(dir);
    for (auto& line : problems) std::printf("%s\n", line.c_str());
    if (problems.empty())
        std::printf("content check: %s: no problems\n", Normalise(dir).c_str());
    else
        std::printf("content check: %s: %zu problem%s\n", Normalise(dir).c_str(),
                    problems.size(), problems.size() == 1 ? "" : "s");
    // Pushes the report out before whatever the caller does next, such as ending the process.
    std::fflush(stdout);
    return static_cast<int>(problems.size());
}

GameObject* Instantiate(const TemplateRef& t, Transform* parent, bool worldPositionStays) {
    return Content::Instantiate(t, parent, worldPositionStays);
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    return Content::Instantiate(original, parent, worldPositionStays);
}

}  // namespace engine
