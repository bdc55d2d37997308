// A scene file of any bytes, built into a world with every registered component and run for a
// few frames, so Awake, Start and Update see whatever fields it set.
#include <cstddef>
#include <cstdint>

#include "engine/content/content.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    engine::Statics::ResetAll();
    const std::string path = fuzz::WriteScratch("content/scenes/s.json", data, size);
    engine::Content::SetRoot(fuzz::ScratchDir() + "/content");
    engine::Content::ClearCache();
    {
        engine::World world;
        world.MakeCurrent();
        world.NewScene("Fuzz");
        if (engine::Content::LoadSceneFile(path))
            for (int frame = 0; frame < 3; ++frame) world.Tick(1.0 / 60.0);
    }
    engine::Content::ClearCache();
    engine::Statics::ResetAll();
    return 0;
}
