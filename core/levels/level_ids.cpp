/*
 * Converts level codes to and from text and cuts a code name down to its leading game letters. One
 * macro list fills the enum table, and both lookup maps are built from that table on first use, so
 * a new entry in the list reaches all of them.
 */
#include "core/levels/level_ids.h"

#include <unordered_map>

const engine::EnumTable& engine::EnumNames<LevelIDs>::Get() {
    static const EnumTable table{{
#define LEVEL_IDS_ENTRY(name, value) {#name, (value)},
        LEVEL_IDS_ALL(LEVEL_IDS_ENTRY)
#undef LEVEL_IDS_ENTRY
    }};
    return table;
}

namespace {
const std::unordered_map<std::string, LevelIDs>& ByName() {
    static const auto map = [] {
        std::unordered_map<std::string, LevelIDs> m;
        for (auto& [n, v] : engine::EnumNames<LevelIDs>::Get().entries)
            m.emplace(n, static_cast<LevelIDs>(v));
        return m;
    }();
    return map;
}
const std::unordered_map<int, std::string>& ByValue() {
    static const auto map = [] {
        std::unordered_map<int, std::string> m;
        // emplace keeps the first entry, so if two names shared a value, the earlier one would be
        // printed.
        for (auto& [n, v] : engine::EnumNames<LevelIDs>::Get().entries) m.emplace(v, n);
        return m;
    }();
    return map;
}
}  // namespace

std::string ToString(LevelIDs id) {
    auto it = ByValue().find(static_cast<int>(id));
    return it != ByValue().end() ? it->second : std::to_string(static_cast<int>(id));
}

std::optional<LevelIDs> ParseLevelIDs(std::string_view name) {
    // The match is exact, including upper and lower case.
    auto it = ByName().find(std::string(name));
    if (it == ByName().end()) return std::nullopt;
    return it->second;
}

// For "Ab12" the scan passes '1' and 'b' and finds 'A', giving "A"; "ABc" gives "AB". A capital in
// last place has nothing after it and does not count, and a name without a match comes back whole.
std::string GameLetterOf(std::string_view codeName) {
    // From the end, stop before the first character that follows a capital letter.
    for (size_t p = codeName.size(); p-- > 1;) {
        char before = codeName[p - 1];
        if (before >= 'A' && before <= 'Z') return std::string(codeName.substr(0, p));
    }
    return std::string(codeName);
}

std::string GameLetterOf(LevelIDs id) {
    return GameLetterOf(ToString(id));
}
