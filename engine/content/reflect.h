#pragma once
// Authored fields. A component lists its fields once:
//
//     void Reflect(engine::Fields& f) override {
//         Base::Reflect(f);
//         f.Field("_speed", _speed);
//         f.Field("_target", _target);      // Ref<GameObject> or Ref<SomeComponent>
//     }
//
// and the same list serves loading from JSON, cloning and reference remapping. A Fields visitor
// either reads values from JSON into the members or writes the members out as JSON.
//
// Field types: bool, integers, floating point, std::string, enumerations (by name through
// EnumNames, else by value), Vector2/3/4, Quaternion (Euler degrees or {"quat": [x, y, z, w]}),
// Color ([r, g, b], [r, g, b, a] or "#rrggbb[aa]"), TemplateRef, Ref<T>, Json (kept as authored),
// std::vector and std::map<std::string, ...> of those, and any struct with a Reflect(Fields&).
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;
class Component;
using Json = nlohmann::json;

// A reference to a template file under content/, such as "templates/idfather/man.json".
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

// What a reference field asks of the resolver while it is read.
struct RefRequest {
    // The authored value: a path string, {"ref": path}, or null; valid during the call only.
    const Json* value = nullptr;
    // Where the reference was authored inside its component ("_items[2]._target").
    std::string field;
    // Ref<GameObject> and Ref<Object>: a plain path names the object itself. Otherwise the first
    // component on the object that `accepts` takes is meant.
    bool wantsGameObject = false;
    const std::type_info* wanted = nullptr;
    std::function<bool(Object*)> accepts;
    // Receives the target (or nullptr) later, once every object of the file exists.
    std::function<void(Object*)> assign;
};

// How a reference field finds its target, decided by the visitor's context.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual void ReadRef(RefRequest request) = 0;
    // Writing: how to name `target` in the output (a path inside the written tree, or an id of
    // an object outside it, which a copy keeps pointing at).
    virtual Json WriteRef(Object* target) = 0;
    // A template path was read from `field`; a loader can check that the file is there.
    virtual void ReadTemplate(const std::string& /*path*/, const std::string& /*field*/) {}
    // Runs `check` once every reference of the file is assigned; a non-empty result is an error
    // about `field`.
    virtual void Validate(const std::string& /*field*/, std::function<std::string()> /*check*/) {}
};

class Fields {
public:
    // Locate: reads and writes nothing, only finds where one named field lives (see Locate).
    enum class Mode { Read, Write, Locate };

    Fields(Mode mode, Json* json, RefResolver* refs);
    virtual ~Fields() = default;

    // Where the top-level float field `name` of `c`'s Reflect list lives; nullptr when the list
    // has no such field or it isn't a float. Animation clips drive reflected fields through it.
    static float* LocateFloat(Component& c, const std::string& name);

    Mode mode() const { return mode_; }
    bool reading() const { return mode_ == Mode::Read; }
    RefResolver* refs() const { return refs_; }

    template <typename T>
    void Field(const char* name, T& value) {
        if (mode_ == Mode::Locate) {
            if constexpr (std::is_same_v<T, float>)
                if (!located_ && locateName_ == name) located_ = &value;
            return;
        }
        if (mode_ == Mode::Write) {
            (*json_)[name] = WriteValue(value);
            return;
        }
        visited_.emplace_back(name);
        auto it = json_->find(name);
        if (it == json_->end()) return;  // not authored: the default stays
        PushPath(name);
        ReadValue(*it, value);
        PopPath();
    }

    // For fields with a shape of their own. Reading: the authored JSON of `name` (now counted as
    // known), or nullptr when absent. Writing: sets it.
    const Json* Raw(const char* name);
    void SetRaw(const char* name, Json value);
    // An error about the field `name`.
    void FieldError(const char* name, const std::string& message);
    // Reading: `check` runs once the file's references are assigned (see RefResolver::Validate).
    void Validate(const char* name, std::function<std::string()> check);

    // Errors found while reading, each naming the field path ("_items[2]._speed: ...").
    const std::vector<std::string>& errors() const { return errors_; }
    // The same, as field path ("" for the struct itself) and message.
    struct Problem {
        std::string field;
        std::string message;
    };
    const std::vector<Problem>& problems() const { return problems_; }
    // Keys present in the JSON that no Field() call named.
    std::vector<std::string> UnvisitedKeys() const;
    void Error(const std::string& message);

private:
    template <typename T>
    Json WriteValue(T& v);
    template <typename T>
    void ReadValue(const Json& j, T& v);

    void PushPath(const std::string& p) { path_.push_back(p); }
    void PopPath() { path_.pop_back(); }
    std::string PathString() const;
    void TypeError(const char* expected, const Json& got);

    Mode mode_;
    Json* json_;
    RefResolver* refs_;
    std::vector<std::string> visited_;
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
    std::vector<Problem> problems_;
    std::string locateName_;
    float* located_ = nullptr;
};

template <typename T, typename = void>
struct IsReflectable : std::false_type {};
template <typename T>
struct IsReflectable<T, std::void_t<decltype(std::declval<T&>().Reflect(std::declval<Fields&>()))>>
    : std::true_type {};

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsStringMap : std::false_type {};
template <typename T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};

namespace detail {
Json WriteVec(const float* v, int n);
bool ReadVec(const Json& j, float* v, int n);
}  // namespace detail

template <typename T>
Json Fields::WriteValue(T& v) {
    if constexpr (std::is_same_v<T, Json>) {
        return v;
    } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> ||
                  std::is_same_v<T, std::string>) {
        return Json(v);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (HasEnumNames<T>::value) {
            if (auto* n = EnumNames<T>::Get().NameOf(static_cast<int>(v))) return Json(*n);
        }
        return Json(static_cast<int>(v));
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return detail::WriteVec(&v.x, 2);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return detail::WriteVec(&v.x, 3);
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return detail::WriteVec(&v.x, 4);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        Vector4 q{v.x, v.y, v.z, v.w};
        return Json{{"quat", detail::WriteVec(&q.x, 4)}};
    } else if constexpr (std::is_same_v<T, Color>) {
        return detail::WriteVec(&v.r, 4);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        return v.path.empty() ? Json(nullptr) : Json(v.path);
    } else if constexpr (IsRef<T>::value) {
        return refs_ ? refs_->WriteRef(v.get()) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json arr = Json::array();
        for (auto& e : v) {
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool b = e;
                arr.push_back(WriteValue(b));
            } else {
                arr.push_back(WriteValue(e));
            }
        }
        return arr;
    } else if constexpr (IsStringMap<T>::value) {
        Json obj = Json::object();
        for (auto& [k, e] : v) obj[k] = WriteValue(e);
        return obj;
    } else if constexpr (IsReflectable<T>::value) {
        Json obj = Json::object();
        Fields sub(Mode::Write, &obj, refs_);
        v.Reflect(sub);
        return obj;
    } else {
        static_assert(sizeof(T) == 0, "this field type can't be reflected");
    }
}

template <typename T>
void Fields::ReadValue(const Json& j, T& v) {
    if constexpr (std::is_same_v<T, Json>) {
        v = j;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer())
            v = j.get<int>() != 0;
        else
            TypeError("a bool", j);
    } else if constexpr (std::is_integral_v<T>) {
        if (j.is_number_integer())
            v = j.get<T>();
        else
            TypeError("an integer", j);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (j.is_number())
            v = j.get<T>();
        else
            TypeError("a number", j);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string())
            v = j.get<std::string>();
        else
            TypeError("a string", j);
    } else if constexpr (std::is_enum_v<T>) {
        if (j.is_number_integer()) {
            v = static_cast<T>(j.get<int>());
        } else if (j.is_string()) {
            if constexpr (HasEnumNames<T>::value) {
                if (auto* val = EnumNames<T>::Get().ValueOf(j.get<std::string>())) {
                    v = static_cast<T>(*val);
                    return;
                }
                Error("unknown value \"" + j.get<std::string>() + "\"");
            } else {
                TypeError("an integer", j);
            }
        } else {
            TypeError("an enumeration value", j);
        }
    } else if constexpr (std::is_same_v<T, Vector2>) {
        if (!detail::ReadVec(j, &v.x, 2)) TypeError("[x, y]", j);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        if (!detail::ReadVec(j, &v.x, 3)) TypeError("[x, y, z]", j);
    } else if constexpr (std::is_same_v<T, Vector4>) {
        if (!detail::ReadVec(j, &v.x, 4)) TypeError("[x, y, z, w]", j);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        // [x, y, z] Euler degrees, or {"quat": [x, y, z, w]}
        Vector3 e;
        Vector4 q;
        if (detail::ReadVec(j, &e.x, 3))
            v = Quat::Euler(e);
        else if (j.is_object() && j.contains("quat") && detail::ReadVec(j["quat"], &q.x, 4))
            v = glm::normalize(Quaternion(q.w, q.x, q.y, q.z));
        else
            TypeError("Euler angles [x, y, z] or {\"quat\": [x, y, z, w]}", j);
    } else if constexpr (std::is_same_v<T, Color>) {
        Vector4 c{0, 0, 0, 1};
        if (j.is_array() && j.size() == 3 && detail::ReadVec(j, &c.x, 3))
            v = Color(c.x, c.y, c.z, 1.f);
        else if (detail::ReadVec(j, &c.x, 4))
            v = Color(c.x, c.y, c.z, c.w);
        else if (j.is_string() && j.get<std::string>().size() >= 7 &&
                 j.get<std::string>()[0] == '#') {
            const std::string s = j.get<std::string>();
            auto hex = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.f; };
            try {
                v = Color(hex(1), hex(3), hex(5), s.size() >= 9 ? hex(7) : 1.f);
            } catch (...) {
                TypeError("a colour", j);
            }
        } else
            TypeError("a colour [r, g, b, a] or \"#rrggbb[aa]\"", j);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        if (j.is_null())
            v.path.clear();
        else if (j.is_string()) {
            v.path = j.get<std::string>();
            if (refs_ && !v.path.empty()) refs_->ReadTemplate(v.path, PathString());
        } else
            TypeError("a template path", j);
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if (!refs_) return;
        if (!j.is_null() && !j.is_string() && !j.is_object()) {
            TypeError("a reference (path string or null)", j);
            return;
        }
        T* slot = &v;
        RefRequest r;
        r.value = &j;
        r.field = PathString();
        r.wantsGameObject = std::is_same_v<Target, GameObject> || std::is_same_v<Target, Object>;
        r.wanted = &typeid(Target);
        r.accepts = [](Object* o) { return dynamic_cast<Target*>(o) != nullptr; };
        r.assign = [slot](Object* o) { *slot = T(o ? dynamic_cast<Target*>(o) : nullptr); };
        refs_->ReadRef(std::move(r));
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) {
            TypeError("a list", j);
            return;
        }
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            PushPath("[" + std::to_string(i) + "]");
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool b = false;
                ReadValue(j[i], b);
                v[i] = b;
            } else {
                ReadValue(j[i], v[i]);
            }
            PopPath();
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) {
            TypeError("an object of named values", j);
            return;
        }
        v.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            PushPath(it.key());
            ReadValue(it.value(), v[it.key()]);
            PopPath();
        }
    } else if constexpr (IsReflectable<T>::value) {
        if (!j.is_object()) {
            TypeError("an object", j);
            return;
        }
        // Reading never writes to the JSON.
        Fields sub(Mode::Read, const_cast<Json*>(&j), refs_);
        sub.path_ = path_;
        v.Reflect(sub);
        for (auto& e : sub.errors_) errors_.push_back(e);
        for (auto& p : sub.problems_) problems_.push_back(p);
        for (auto& k : sub.UnvisitedKeys()) {
            PushPath(k);
            Error("unknown field");
            PopPath();
        }
    } else {
        static_assert(sizeof(T) == 0, "this field type can't be reflected");
    }
}

}  // namespace engine
