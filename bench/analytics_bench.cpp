// Cost of one traced analytics event from the facade through the hub to the three recorded
// back-ends, each record written through to its file (the event and its funnel copy: six lines).
// The goal is under 50 us an event.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "sdk/records/service_records.h"
#include "services/analytics/bc_analytics_utility.h"
#include "services/analytics/i_analytic_manager.h"
#include "services/boot/bramblecast.h"

namespace {

namespace fs = std::filesystem;

void BM_TracedEventToRecordedBackEnds(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Statics::ResetAll();
    std::string tmpl = (fs::temp_directory_path() / "analytics-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    sdk::ServiceRecords::SetDirectory(tmpl);
    {
        engine::World world;
        IAnalyticManager& hub = Bramblecast::AnalyticManager();
        hub.Initialize();
        hub.EnableAnalytics();
        // The stand-ins start on the next frames.
        for (int i = 0; i < 3; ++i) world.Tick(1.0 / 60.0);
        if (!hub.IsInitialized()) state.SkipWithError("the hub did not start");
        for (auto _ : state) {
            AnalyticParameters table{{"m_LevelDuration", 12.5f}, {"MiniGameType", "IDFather"},
                                     {"Result", "Success"},      {"Score", 120},
                                     {"Keys", 1},                {"Restarted", false},
                                     {"Variant", 2},             {"Source", "Level"}};
            BC_AnalyticsUtility::SendEventWithParameters("GD_LevelComplete", table, true, true);
        }
        state.SetItemsProcessed(state.iterations());
    }
    engine::Statics::ResetAll();
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}
BENCHMARK(BM_TracedEventToRecordedBackEnds)->Unit(benchmark::kMicrosecond);

}  // namespace
