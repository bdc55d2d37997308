/*
 * Hands out process-wide unique ids for event subscriptions.
 */
#include "engine/core/event.h"

#include <atomic>

namespace engine::detail {

uint64_t NextEventTokenId() {
    // Zero marks an empty token.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine::detail
