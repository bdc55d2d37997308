#pragma once
// The kinds of minigame. A kind's name is part of stored keys (rewarded items) and is the
// second-chance ad placement, so the names below are data, not just identifiers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/reflect.h"

enum class MiniGameTypes : int32_t {
    NotTheFather = 0,
    IDFather = 1,
    SuspiciousPartner = 2,
    CameramanChase = 3,
    ChatMaster = 4,
    HandleDates = 5,
    RopeEscape = 6,
    StealthMaster = 7,
    ShirtCleaning = 8,
    HideTheEvidence = 9,
    GalleryClean = 10,
    Peeker = 11,
    BlockTheBaby = 12,
    FitInTheCloset = 13,
    CheaterInspector = 14,
    IDMother = 15,
    AmazingPervert = 16,
    SugarDaddy = 17,
    SlapKing = 18,
    LieDetector = 19,
    HospitalEscape = 20,
    RealLifeTinder = 21,
    BathroomSelfie = 22,
    OneNightEscaper = 23,
    Fingerprint = 24,
    TattooErase = 25,
    SugarMama = 26,
    DartMyEx = 27,
};

// The kind's name; a value outside the enumeration reads as its number.
std::string ToString(MiniGameTypes type);
std::optional<MiniGameTypes> ParseMiniGameTypes(std::string_view name);

template <>
struct engine::EnumNames<MiniGameTypes> {
    static const EnumTable& Get();
};
