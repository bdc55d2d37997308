// Cost of the ad layer in an idle frame: the pacing utility's gap routine at the end of the frame
// and the mediation wrapper's request routines waiting, over the mediation stand-in, once the
// start-up requests are answered. Filled: every format holds a loaded ad; unfilled: every load
// failed, so the request routines wait out their request gaps. The baseline is the same world
// without the ad layer; the ad layer's cost is the difference. The goal is under 5 us a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/testing/test_world.h"
#include "sdk/mediation/mediation.h"
#include "sdk/records/service_records.h"
#include "services/ads/bramblecast_utility_manager.h"
#include "services/ads/i_ad_manager.h"
#include "services/boot/bramblecast.h"
#include "services/boot/routine_host.h"
#include "services/remoteconfig/rc_default_values.h"

namespace {

namespace fs = std::filesystem;

enum class AdLayer { None, Filled, Unfilled };

void IdleFrame(benchmark::State& state, AdLayer layer) {
    std::string tmpl = (fs::temp_directory_path() / "ads-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        engine::testing::TestWorld w;
        sdk::ServiceRecords::SetDirectory(tmpl);
        // The same objects either way, so the baseline differs only by the ad layer.
        auto* host = w.MakeWith<RoutineHost>("MopubRoutineRunner");
        engine::GameObject* pacingObject = w.Make("BramblecastUtilityManager");
        if (layer != AdLayer::None) {
            if (layer == AdLayer::Unfilled) sdk::Mediation::Settings().defaultUnit.load = "noFill";
            pacingObject->AddComponent<BramblecastUtilityManager>();
            IAdManager& ads = Bramblecast::AdManager();
            ads.SetInterstitialParameters(RCDefaultValues::InterstitialRequestGaps());
            ads.SetRewardedVideoParameters(RCDefaultValues::RewardedRequestGaps());
            ads.SetMopubStatus(RCDefaultValues::IsMopubEnabled());
            ads.InitializeMoPub(host, Bramblecast::MoPubAdManagerConfig(), true);
        }
        // The service starts, the first requests go out and are answered (an unfilled format's
        // second attempt waits 6 s).
        w.StepSeconds(10);
        if (layer != AdLayer::None) {
            IAdManager& ads = Bramblecast::AdManager();
            const auto& units = Bramblecast::MoPubAdManagerConfig();
            const bool filled = ads.IsInterstitialReady(units.InterstitialAdUnits[0].id) &&
                                ads.HasRewardedVideo(units.RewardedAdUnits[0].id);
            if (filled != (layer == AdLayer::Filled))
                state.SkipWithError("the ads are not in the state this case measures");
        }
        for (auto _ : state) w.StepFrame();
        state.SetItemsProcessed(state.iterations());
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

void BM_IdleFrameWithoutAds(benchmark::State& state) {
    IdleFrame(state, AdLayer::None);
}
void BM_IdleFrameAdsFilled(benchmark::State& state) {
    IdleFrame(state, AdLayer::Filled);
}
void BM_IdleFrameAdsUnfilled(benchmark::State& state) {
    IdleFrame(state, AdLayer::Unfilled);
}
BENCHMARK(BM_IdleFrameWithoutAds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameAdsFilled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameAdsUnfilled)->Unit(benchmark::kMicrosecond);

}  // namespace
