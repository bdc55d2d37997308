/*
 * Logs the error line for a failed ENGINE_ASSERT and returns; trapping or leaving the caller is
 * the macro's part.
 */
#include "engine/core/assert.h"

#include "engine/core/log.h"

namespace engine::detail {

void AssertionFailed(std::string_view condition, std::string_view file, int line) {
    Log::Error("Assertion failed: {} ({}:{})", condition, file, line);
}

}  // namespace engine::detail
