#pragma once
// Class-wide state (static instances and static events) registers a reset here, so that every
// test starts from a clean slate. The game never calls ResetAll itself.
#include <functional>

namespace engine {

class Statics {
public:
    // Returns true so it can initialise a static: ENGINE_STATIC_RESET([] { s_instance = {}; });
    static bool RegisterReset(std::function<void()> reset);
    static void ResetAll();
};

}  // namespace engine

#define ENGINE_STATIC_RESET_CAT2(a, b) a##b
#define ENGINE_STATIC_RESET_CAT(a, b) ENGINE_STATIC_RESET_CAT2(a, b)
#define ENGINE_STATIC_RESET(fn)                                                        \
    [[maybe_unused]] static const bool ENGINE_STATIC_RESET_CAT(engine_static_reset_, \
                                                               __LINE__) =             \
        ::engine::Statics::RegisterReset(fn)
