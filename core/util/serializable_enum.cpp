/*
 * Keeps the list of registered enumerations and turns a stored type name and position into the
 * enumeration's integer value. A type has to be registered before ValueOf can find it; each failed
 * lookup logs its reason and gives nullopt.
 */
#include "core/util/serializable_enum.h"

#include <vector>

#include "engine/core/log.h"

namespace Utilities {

namespace {

struct Entry {
    std::string fullName;
    std::type_index type;
    const engine::EnumTable* (*table)();
};

std::vector<Entry>& Types() {
    // Created on first use, so registration also works from static initialisers in other files.
    static std::vector<Entry> types;
    return types;
}

std::string_view BareName(std::string_view name) {
    const size_t cut = name.find_last_of(".+");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

}  // namespace

void SerializableEnum::RegisterType(std::string fullName, std::type_index type,
                                    TableGetter table) {
    auto& types = Types();
    // Registering a name again replaces its entry, so full names stay unique.
    for (auto& e : types)
        if (e.fullName == fullName) {
            e.type = type;
            e.table = table;
            return;
        }
    types.push_back({std::move(fullName), type, table});
}

std::optional<int> SerializableEnum::ValueOf(std::type_index wanted) const {
    const Entry* found = nullptr;
    for (auto& e : Types())
        if (e.fullName == _type) found = &e;
    // Bare names are tried only when no full name matches; if several types share one, the first
    // registered wins.
    if (!found)
        for (auto& e : Types())
            if (BareName(e.fullName) == BareName(_type)) {
                found = &e;
                break;
            }
    if (!found) {
        engine::Log::Error("SerializableEnum: no enumeration named \"{}\"", _type);
        return std::nullopt;
    }
    // As() casts the result to E unchecked, so a type mismatch has to stop here.
    if (found->type != wanted) {
        engine::Log::Error("SerializableEnum: \"{}\" is not the enumeration asked for", _type);
        return std::nullopt;
    }
    const auto& entries = found->table()->entries;
    if (_value < 0 || static_cast<size_t>(_value) >= entries.size()) {
        engine::Log::Error("SerializableEnum: {} has no value at position {}", _type, _value);
        return std::nullopt;
    }
    return entries[static_cast<size_t>(_value)].second;
}

}  // namespace Utilities
