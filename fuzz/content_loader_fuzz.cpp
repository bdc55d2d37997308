// A template file of any bytes, loaded and instantiated the way the game loads its content.
#include <cstddef>
#include <cstdint>

#include "engine/content/content.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    engine::Statics::ResetAll();
    fuzz::WriteScratch("content/templates/t.json", data, size);
    engine::Content::SetRoot(fuzz::ScratchDir() + "/content");
    engine::Content::ClearCache();
    {
        engine::World world;
        world.MakeCurrent();
        world.NewScene("Fuzz");
        if (auto* go = engine::Content::Instantiate(engine::TemplateRef{"templates/t.json"})) {
            // A copy of the live tree, and the tree written back, go through the same fields.
            engine::Content::Instantiate(go);
            (void)engine::Content::ToTemplate(go);
        }
    }
    engine::Content::ClearCache();
    engine::Statics::ResetAll();
    return 0;
}
