// A level-order text of any bytes, as the remote configuration could send it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/game/game_config.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    GameConfig::ResetToBuiltIn();
    GameConfig::LevelOrderParser(text);
    // Whatever was accepted has to line up.
    const auto order = GameConfig::LevelOrder();
    if (order.size() != GameConfig::FrontMicroGameOrder().size() ||
        order.size() != GameConfig::EndMicroGameOrder().size())
        __builtin_trap();
    for (LevelIDs id : order) (void)GameConfig::GetMiniGameDescription(GameLetterOf(id));
    GameConfig::ResetToBuiltIn();
    return 0;
}
