// Cost of one preferences change on a real file, committed before the call returns.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;

class TempStore {
public:
    TempStore() {
        engine::Log::SetConsole(false);
        std::string tmpl = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        store_ = engine::PrefsStore::Open((dir_ / "prefs.db").string());
        // A store of a realistic size: a few dozen keys.
        for (int i = 0; i < 40; ++i) store_->SetInt("key" + std::to_string(i), i);
    }
    ~TempStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    engine::PrefsStore& store() { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<engine::PrefsStore> store_;
};

void BM_PrefsDurableSetInt(benchmark::State& state) {
    TempStore temp;
    if (temp.store().in_memory()) state.SkipWithError("no file store");
    int v = 0;
    for (auto _ : state) temp.store().SetInt("__SCORESAVEKEY__", ++v);
}
BENCHMARK(BM_PrefsDurableSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefsDurableSetString(benchmark::State& state) {
    TempStore temp;
    int v = 0;
    for (auto _ : state) temp.store().SetString("__RODI__", std::to_string(++v));
}
BENCHMARK(BM_PrefsDurableSetString)->Unit(benchmark::kMicrosecond);

// A set followed by a flush to stable storage: what a caller pays for Save() after each change.
void BM_PrefsSetIntThenFlush(benchmark::State& state) {
    TempStore temp;
    int v = 0;
    for (auto _ : state) {
        temp.store().SetInt("__SCORESAVEKEY__", ++v);
        temp.store().Flush();
    }
}
BENCHMARK(BM_PrefsSetIntThenFlush)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
    TempStore temp;
    for (auto _ : state) benchmark::DoNotOptimize(temp.store().GetInt("key20", 0));
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace
