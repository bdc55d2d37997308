#pragma once
// Settings assets: configuration records authored as JSON under the content folder, one record
// a file, read through the record's own field table (its Reflect list):
//
//   { "settings": "EditorRetrievedData", "fields": { "_buildNumber": 12 } }
//
// A record type registers its name once (ENGINE_REGISTER_SETTINGS(T), T naming itself with
// `static constexpr const char* kSettingsName`). Files are found by path or by folder
// ("RCDefault/" gives every record under content/RCDefault/, in path order). Bad content (unknown
// type or field, wrong value kind) is logged as one error per problem naming the file and field,
// and the record keeps its defaults there; --check-content reports the same problems.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/reflect.h"

namespace engine {

class SettingsAssets {
public:
    // Reads a record of type T from a content path; nullptr (and an error) when the file is
    // missing, unreadable or of another type. Loaded once and kept.
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto cached = Cached(path);
        if (cached) return std::static_pointer_cast<T>(cached);
        auto record = std::make_shared<T>();
        if (!Read(path, T::kSettingsName, [&](Fields& f) { record->Reflect(f); })) return nullptr;
        Keep(path, record);
        return record;
    }
    // Every record of the type under a content folder, in path order.
    template <typename T>
    static std::vector<std::shared_ptr<T>> LoadFolder(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& path : Find(folder, T::kSettingsName))
            if (auto r = Load<T>(path)) out.push_back(r);
        return out;
    }
    // Content paths of the records of `typeName` under `folder`.
    static std::vector<std::string> Find(const std::string& folder, const std::string& typeName);

    using Reader = std::function<void(Fields&)>;
    // Registers a type for the content check; returns true so it can initialise a static.
    static bool Register(const std::string& typeName, std::function<void(Fields&)> (*make)());
    static void ClearCache();

private:
    static std::shared_ptr<void> Cached(const std::string& path);
    static void Keep(const std::string& path, std::shared_ptr<void> record);
    static bool Read(const std::string& path, const char* typeName, const Reader& reader);
};

}  // namespace engine

#define ENGINE_SETTINGS_CAT2(a, b) a##b
#define ENGINE_SETTINGS_CAT(a, b) ENGINE_SETTINGS_CAT2(a, b)
#define ENGINE_REGISTER_SETTINGS(T)                                                       \
    [[maybe_unused]] static const bool ENGINE_SETTINGS_CAT(engine_registered_settings_, \
                                                           __LINE__) =                    \
        ::engine::SettingsAssets::Register(T::kSettingsName, [] {                        \
            auto record = std::make_shared<T>();                                          \
            return std::function<void(::engine::Fields&)>(                               \
                [record](::engine::Fields& f) { record->Reflect(f); });                   \
        })
