#pragma once
// The 754 level codes: a letter code (A to Z, then AA, AB, AC) followed by a variant letter
// a to z. Value = 100 x letter position + variant index, except that the A codes take 0 to 25.
// Codes are matched by exact name in level orders and by value in level records.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/reflect.h"

#define LEVEL_IDS_VARIANTS(ENTRY_, LETTER_, BASE_)                                                        \
    ENTRY_(LETTER_##a, BASE_ + 0) ENTRY_(LETTER_##b, BASE_ + 1) ENTRY_(LETTER_##c, BASE_ + 2) ENTRY_(LETTER_##d, BASE_ + 3)                   \
    ENTRY_(LETTER_##e, BASE_ + 4) ENTRY_(LETTER_##f, BASE_ + 5) ENTRY_(LETTER_##g, BASE_ + 6) ENTRY_(LETTER_##h, BASE_ + 7)                   \
    ENTRY_(LETTER_##i, BASE_ + 8) ENTRY_(LETTER_##j, BASE_ + 9) ENTRY_(LETTER_##k, BASE_ + 10) ENTRY_(LETTER_##l, BASE_ + 11)                 \
    ENTRY_(LETTER_##m, BASE_ + 12) ENTRY_(LETTER_##n, BASE_ + 13) ENTRY_(LETTER_##o, BASE_ + 14) ENTRY_(LETTER_##p, BASE_ + 15)               \
    ENTRY_(LETTER_##q, BASE_ + 16) ENTRY_(LETTER_##r, BASE_ + 17) ENTRY_(LETTER_##s, BASE_ + 18) ENTRY_(LETTER_##t, BASE_ + 19)               \
    ENTRY_(LETTER_##u, BASE_ + 20) ENTRY_(LETTER_##v, BASE_ + 21) ENTRY_(LETTER_##w, BASE_ + 22) ENTRY_(LETTER_##x, BASE_ + 23)               \
    ENTRY_(LETTER_##y, BASE_ + 24) ENTRY_(LETTER_##z, BASE_ + 25)

// Every code in declaration order, as ENTRY_(name, value).
#define LEVEL_IDS_ALL(ENTRY_)                                                                      \
    LEVEL_IDS_VARIANTS(ENTRY_, A, 0) LEVEL_IDS_VARIANTS(ENTRY_, B, 200) LEVEL_IDS_VARIANTS(ENTRY_, C, 300)  \
    LEVEL_IDS_VARIANTS(ENTRY_, D, 400) LEVEL_IDS_VARIANTS(ENTRY_, E, 500)                              \
    LEVEL_IDS_VARIANTS(ENTRY_, F, 600) LEVEL_IDS_VARIANTS(ENTRY_, G, 700)                              \
    LEVEL_IDS_VARIANTS(ENTRY_, H, 800) LEVEL_IDS_VARIANTS(ENTRY_, I, 900)                              \
    LEVEL_IDS_VARIANTS(ENTRY_, J, 1000) LEVEL_IDS_VARIANTS(ENTRY_, K, 1100)                            \
    LEVEL_IDS_VARIANTS(ENTRY_, L, 1200) LEVEL_IDS_VARIANTS(ENTRY_, M, 1300)                            \
    LEVEL_IDS_VARIANTS(ENTRY_, N, 1400) LEVEL_IDS_VARIANTS(ENTRY_, O, 1500)                            \
    LEVEL_IDS_VARIANTS(ENTRY_, P, 1600) LEVEL_IDS_VARIANTS(ENTRY_, Q, 1700)                            \
    LEVEL_IDS_VARIANTS(ENTRY_, R, 1800) LEVEL_IDS_VARIANTS(ENTRY_, S, 1900)                            \
    LEVEL_IDS_VARIANTS(ENTRY_, T, 2000) LEVEL_IDS_VARIANTS(ENTRY_, U, 2100)                            \
    LEVEL_IDS_VARIANTS(ENTRY_, V, 2200) LEVEL_IDS_VARIANTS(ENTRY_, W, 2300)                            \
    LEVEL_IDS_VARIANTS(ENTRY_, X, 2400) LEVEL_IDS_VARIANTS(ENTRY_, Y, 2500)                            \
    LEVEL_IDS_VARIANTS(ENTRY_, Z, 2600) LEVEL_IDS_VARIANTS(ENTRY_, AA, 2700)                           \
    LEVEL_IDS_VARIANTS(ENTRY_, AB, 2800) LEVEL_IDS_VARIANTS(ENTRY_, AC, 2900)

enum class LevelIDs : int32_t {
#define LEVEL_IDS_ENUMERATOR(name, value) name = (value),
    LEVEL_IDS_ALL(LEVEL_IDS_ENUMERATOR)
#undef LEVEL_IDS_ENUMERATOR
};

inline constexpr int kLevelIDsCount = 754;

// The code's name ("Ba"); a value that is no code reads as its number.
std::string ToString(LevelIDs id);
// Exact, case-sensitive name lookup: "Ba" is a code, "ba" is not.
std::optional<LevelIDs> ParseLevelIDs(std::string_view name);
// The code's game letter: its name without the final variant letter ("ABc" gives "AB").
std::string GameLetterOf(LevelIDs id);
std::string GameLetterOf(std::string_view codeName);

template <>
struct engine::EnumNames<LevelIDs> {
    static const EnumTable& Get();
};
