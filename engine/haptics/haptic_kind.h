#pragma once
// The kinds of one-shot haptic a device can play.
#include <cstdint>

#include "engine/base/enum_names.h"

namespace engine {

enum class HapticKind : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

const char* HapticKindName(HapticKind kind);

template <>
struct EnumNames<HapticKind> {
    static const EnumTable& Get();
};

}  // namespace engine
