// An input script of any bytes, parsed and replayed over a small scene whose names the
// wildcards can match.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backend/input_replay.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string error;
    auto events = engine::ParseInputScript(
        std::string(reinterpret_cast<const char*>(data), size), error);
    if (!events) return 0;
    engine::Statics::ResetAll();
    {
        engine::World world;
        world.MakeCurrent();
        world.NewScene("Fuzz");
        auto* canvas = world.CreateGameObject("Canvas", nullptr, true);
        auto* panel = world.CreateGameObject("Panel", canvas->transform(), true);
        world.CreateGameObject("PlayButton", panel->transform(), true);
        world.CreateGameObject("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", nullptr, false);
        engine::InputReplay replay(std::move(*events));
        // Only up to the script's last event, a few frames at a time, so a late time costs
        // nothing.
        for (int frame = 0; frame < 8 && !replay.finished(); ++frame) {
            replay.Inject(world, replay.endTime() * frame / 7.0);
            world.Tick(1.0 / 60.0);
        }
    }
    engine::Statics::ResetAll();
    return 0;
}
