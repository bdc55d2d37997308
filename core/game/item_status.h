/*
 * Gives an item's three states explicit values in 32 bits.
 */
#pragma once
#include <cstdint>

namespace Managers {

enum class ItemStatus : int32_t {
    Selected = 0,
    Unlock = 1,
    Lock = 2,
};

}  // namespace Managers
