/*
 * Times two ways of building the same tree of 200 objects: instantiating a JSON template and
 * cloning a live instance of it. Part writes the JSON of one object, TwoHundredObjectTemplate
 * nests those into a root with groups and leaves, and both benchmarks register the result before
 * they instantiate it. Only the Instantiate call is on the clock; destroying the copy and stepping
 * the world happen with the timer paused.
 */
#include <benchmark/benchmark.h>

#include "engine/content/content.h"
#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/testing/test_world.h"

namespace {
using namespace engine;

// A typical authored behaviour: a few values and two references.
class BenchPart : public Script {
    ENGINE_COMPONENT(BenchPart)
public:
    int _index = 0;
    float _speed = 0;
    Color _tint;
    std::string _label;
    Ref<GameObject> _parent;
    Ref<BenchPart> _root;
    // These names are also the keys that Part writes under "fields", so renaming one means
    // changing both places.
    void Reflect(Fields& f) override {
        f.Field("_index", _index);
        f.Field("_speed", _speed);
        f.Field("_tint", _tint);
        f.Field("_label", _label);
        f.Field("_parent", _parent);
        f.Field("_root", _root);
    }
};
ENGINE_REGISTER_COMPONENT(BenchPart);

Json Part(int index) {
    Json node = {{"name", "Part" + std::to_string(index)},
                 {"transform", {{"position", {index * 0.1, 0, 1}}, {"rotation", {0, index, 0}}}},
                 {"components",
                  {{{"type", "BenchPart"},
                    {"fields",
                     {{"_index", index},
                      {"_speed", 1.5},
                      {"_tint", "#80ff40"},
                      {"_label", "part"},
                      {"_parent", ".."},
                      {"_root", "/Root"}}}}}}};
    return node;
}

// 200 objects: a root, 19 groups, 180 leaves.
Json TwoHundredObjectTemplate() {
    Json root = Part(0);
    // Has to match the "/Root" path that Part puts into each _root field.
    root["name"] = "Root";
    // Part points _parent at "..", but the root has nothing above it in the template.
    root["components"][0]["fields"]["_parent"] = nullptr;
    int index = 1;
    Json groups = Json::array();
    for (int g = 0; g < 19; ++g) {
        Json group = Part(index++);
        Json leaves = Json::array();
        // The index bound makes the total exactly 200: 18 groups of 11 use up indices 1 to 198,
        // and the last group takes 199 and gets no leaves.
        for (int l = 0; l < 10 && index < 200; ++l) leaves.push_back(Part(index++));
        group["children"] = std::move(leaves);
        groups.push_back(std::move(group));
    }
    root["children"] = std::move(groups);
    return Json{{"template", std::move(root)}};
}

void BM_InstantiateTemplate200(benchmark::State& state) {
    testing::TestWorld w;
    Content::AddTemplate("bench/two_hundred.json", TwoHundredObjectTemplate());
    const TemplateRef ref{"bench/two_hundred.json"};
    GameObject* probe = Content::Instantiate(ref);
    // Counted once before timing, so a template that builds only in part is reported as an error
    // and not as a fast result.
    if (!probe || probe->GetComponentsInChildren<BenchPart>().size() != 200) {
        state.SkipWithError("the template didn't build 200 objects");
        return;
    }
    DestroyImmediate(probe);
    for (auto _ : state) {
        GameObject* go = Content::Instantiate(ref);
        benchmark::DoNotOptimize(go);
        state.PauseTiming();
        DestroyImmediate(go);
        w.StepFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMillisecond);

void BM_CloneLiveTree200(benchmark::State& state) {
    testing::TestWorld w;
    Content::AddTemplate("bench/two_hundred.json", TwoHundredObjectTemplate());
    GameObject* original = Content::Instantiate(TemplateRef{"bench/two_hundred.json"});
    for (auto _ : state) {
        // The original is built once, untimed, and stays alive, so each pass clones the same
        // source.
        GameObject* go = Content::Instantiate(original);
        benchmark::DoNotOptimize(go);
        state.PauseTiming();
        DestroyImmediate(go);
        w.StepFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloneLiveTree200)->Unit(benchmark::kMillisecond);

}  // namespace
