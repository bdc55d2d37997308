#pragma once
// How a rewarded show ended, as the game's handlers receive it.
#include <cstdint>
#include <string>

enum class AdResult : int32_t {
    NONE = 0,
    CLOSE = 1,
    ERROR = 2,
    REWARD = 3,
};

std::string ToString(AdResult result);
