/*
 * Keeps the one table that ties each HapticKind to its name, built on first use, and looks names
 * up in it for logs and tests.
 */
#include "engine/haptics/haptic_kind.h"

namespace engine {

const EnumTable& EnumNames<HapticKind>::Get() {
    static const EnumTable t{{{"Selection", 0},
                              {"Success", 1},
                              {"Warning", 2},
                              {"Failure", 3},
                              {"LightImpact", 4},
                              {"MediumImpact", 5},
                              {"HeavyImpact", 6},
                              {"RigidImpact", 7},
                              {"SoftImpact", 8},
                              {"None", 9}}};
    return t;
}

const char* HapticKindName(HapticKind kind) {
    // NameOf yields null for a value with no entry, such as 10 cast to a kind, so callers get "?"
    // instead of a null string.
    const std::string* n = EnumNames<HapticKind>::Get().NameOf(static_cast<int>(kind));
    return n ? n->c_str() : "?";
}

}  // namespace engine
