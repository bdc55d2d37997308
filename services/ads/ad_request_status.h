#pragma once
// Where one ad unit's load stands.
#include <string>

enum class AdRequestStatus : int {
    NONE = 0,
    REQUESTING = 1,
    NO_FILL = 2,
    FILLED = 3,
    ERROR = 4,
};

std::string ToString(AdRequestStatus status);
