#pragma once
// Scripted behaviour of the stand-ins (and of the services' own tunables), read from one JSON
// file with a section per stand-in:
//
//   { "firebase": { "dependencyStatus": "Available", "dependencyCheck": { "seconds": 1 } },
//     "facebook": { "start": "failing" } }
//
// Each section is read through its settings record's field table; an unknown section, an unknown
// key or a value of the wrong kind is reported like bad content, naming the file, the section and
// the key, and the rest is still applied.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/reflect.h"

namespace sdk {

class ServiceSettings {
public:
    // `read` visits the section's settings record (its Reflect list).
    static bool RegisterSection(const std::string& name, std::function<void(engine::Fields&)> read);

    // The problems found, each already logged as an error; the file unreadable is one problem.
    static std::vector<std::string> LoadFile(const std::string& path);
    static std::vector<std::string> Load(const engine::Json& document, const std::string& display);
};

}  // namespace sdk

#define SDK_SETTINGS_CAT2(a, b) a##b
#define SDK_SETTINGS_CAT(a, b) SDK_SETTINGS_CAT2(a, b)
// SDK_SETTINGS_SECTION("firebase", [](engine::Fields& f) { Firebase::Settings().Reflect(f); });
#define SDK_SETTINGS_SECTION(name, read)                                                  \
    [[maybe_unused]] static const bool SDK_SETTINGS_CAT(sdk_settings_section_, __LINE__) = \
        ::sdk::ServiceSettings::RegisterSection(name, read)
