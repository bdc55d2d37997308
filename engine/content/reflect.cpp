/*
 * Carries the parts of the Fields visitor that don't depend on a field's type. Errors take their
 * location from path_ at the moment they are raised, so a path pushed for a field must be popped
 * again afterwards. Keys asked for while reading collect in visited_, so UnvisitedKeys is
 * meaningful only once the Reflect call is done.
 */
#include "engine/content/reflect.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

Fields::Fields(Mode mode, Json* json, RefResolver* refs) : mode_(mode), json_(json), refs_(refs) {
    // Writing stores by key, so a value that isn't an object is replaced first.
    if (mode_ == Mode::Write && !json_->is_object()) *json_ = Json::object();
}

// Runs the component's own Reflect list and keeps the address of the first match. The pointer
// leads into `c` and must not outlive it.
float* Fields::LocateFloat(Component& c, const std::string& name) {
    Json scratch = Json::object();
    Fields f(Mode::Locate, &scratch, nullptr);
    f.locateName_ = name;
    c.Reflect(f);
    return f.located_;
}

std::vector<std::string> Fields::UnvisitedKeys() const {
    std::vector<std::string> out;
    if (!json_->is_object()) return out;
    for (auto it = json_->begin(); it != json_->end(); ++it)
        if (std::find(visited_.begin(), visited_.end(), it.key()) == visited_.end())
            out.push_back(it.key());
    return out;
}

std::string Fields::PathString() const {
    std::string s;
    for (auto& p : path_) {
        // An index joins without a dot: "_items", "[2]", "_target" gives "_items[2]._target".
        if (!s.empty() && p[0] != '[') s += '.';
        s += p;
    }
    return s;
}

void Fields::Error(const std::string& message) {
    std::string p = PathString();
    errors_.push_back(p.empty() ? message : p + ": " + message);
    problems_.push_back({std::move(p), message});
}

const Json* Fields::Raw(const char* name) {
    if (mode_ != Mode::Read) return nullptr;
    visited_.emplace_back(name);
    auto it = json_->find(name);
    return it == json_->end() ? nullptr : &*it;
}

void Fields::SetRaw(const char* name, Json value) {
    if (mode_ == Mode::Write) (*json_)[name] = std::move(value);
}

void Fields::FieldError(const char* name, const std::string& message) {
    PushPath(name);
    Error(message);
    PopPath();
}

void Fields::Validate(const char* name, std::function<std::string()> check) {
    if (mode_ != Mode::Read || !refs_) return;
    PushPath(name);
    refs_->Validate(PathString(), std::move(check));
    PopPath();
}

void Fields::TypeError(const char* expected, const Json& got) {
    Error(std::string("expected ") + expected + ", got " + got.dump());
}

namespace detail {

Json WriteVec(const float* v, int n) {
    Json arr = Json::array();
    for (int i = 0; i < n; ++i) arr.push_back(v[i]);
    return arr;
}

bool ReadVec(const Json& j, float* v, int n) {
    // A wrong length is refused before `v` is touched, which lets a caller try another shape next.
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) return false;
        v[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

}  // namespace detail
}  // namespace engine
