/*
 * Ties the minigame kinds to their names through one table, which both conversions look up, so a
 * name written by one is read back by the other.
 */
#include "core/levels/mini_game_types.h"

const engine::EnumTable& engine::EnumNames<MiniGameTypes>::Get() {
    // Built on the first call, which lets code that runs before main use it. The pairs repeat the
    // enumeration by hand: a new kind needs an entry here too, or ToString gives its number.
    static const EnumTable table{{
        {"NotTheFather", 0},    {"IDFather", 1},        {"SuspiciousPartner", 2},
        {"CameramanChase", 3},  {"ChatMaster", 4},      {"HandleDates", 5},
        {"RopeEscape", 6},      {"StealthMaster", 7},   {"ShirtCleaning", 8},
        {"HideTheEvidence", 9}, {"GalleryClean", 10},   {"Peeker", 11},
        {"BlockTheBaby", 12},   {"FitInTheCloset", 13}, {"CheaterInspector", 14},
        {"IDMother", 15},       {"AmazingPervert", 16}, {"SugarDaddy", 17},
        {"SlapKing", 18},       {"LieDetector", 19},    {"HospitalEscape", 20},
        {"RealLifeTinder", 21}, {"BathroomSelfie", 22}, {"OneNightEscaper", 23},
        {"Fingerprint", 24},    {"TattooErase", 25},    {"SugarMama", 26},
        {"DartMyEx", 27},
    }};
    return table;
}

std::string ToString(MiniGameTypes type) {
    if (auto* n = engine::EnumNames<MiniGameTypes>::Get().NameOf(static_cast<int>(type))) return *n;
    return std::to_string(static_cast<int>(type));
}

std::optional<MiniGameTypes> ParseMiniGameTypes(std::string_view name) {
    // An unknown name gives an empty result, so the caller decides what to do about it.
    if (auto* v = engine::EnumNames<MiniGameTypes>::Get().ValueOf(std::string(name)))
        return static_cast<MiniGameTypes>(*v);
    return std::nullopt;
}
