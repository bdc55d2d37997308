/*
 * Simulates ads without any network traffic. A rewarded show sets a flag and queues a closure on a
 * clock that belongs to the current world; one unscaled second later the clock runs it, which
 * clears the flag and raises the reward event. The interstitial takes no such detour and raises
 * its close event inside the show call. Because the clock can outlive the manager, queued closures
 * reach it through a shared cell rather than a plain pointer.
 */
#include "services/ads/offline_ad_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// Runs the simulated ads' ends on unscaled time.
class OfflineAdClock final : public engine::WorldSystem {
public:
    // The deadline is on the scale of elapsed_, the clock's own running total, not a time of day.
    struct Pending {
        double at;
        std::function<void()> fn;
    };
    // The delay counts from the last finished AfterUpdate, so the current frame's delta counts
    // towards it: scheduled at 5.0 for one second, an entry is due at 6.0, and a 0.1 s frame then
    // moves the total to 5.1.
    void Schedule(double seconds, std::function<void()> fn) {
        pending_.push_back({elapsed_ + seconds, std::move(fn)});
    }
    void OnPhase(engine::Phase phase) override {
        if (phase != engine::Phase::AfterUpdate) return;
        elapsed_ += engine::Time::unscaledDeltaTime();
        // Due entries are moved out before any of them runs. A callback may show another ad and so
        // push onto pending_, which would invalidate the iterators of a loop still walking it.
        std::vector<Pending> due;
        for (auto it = pending_.begin(); it != pending_.end();) {
            // The small tolerance absorbs rounding: ten additions of 0.1 give slightly less than
            // 1.0, which would otherwise delay a one-second ad by a frame.
            if (it->at <= elapsed_ + 1e-9) {
                due.push_back(std::move(*it));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& p : due) p.fn();
    }

private:
    double elapsed_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace

OfflineAdManager::OfflineAdManager() : self_(std::make_shared<OfflineAdManager*>(this)) {}

OfflineAdManager::~OfflineAdManager() {
    *self_ = nullptr;
}

// The ad unit is ignored, so one running ad makes the video unavailable for every unit until it
// ends.
bool OfflineAdManager::HasRewardedVideo(const std::string&) {
    return !showing_;
}

void OfflineAdManager::ShowRewardedVideo(const std::string& adUnitId, const std::string& from) {
    // A second show during a running ad is dropped, and no event is raised for it.
    if (showing_) return;
    auto* world = engine::World::Current();
    if (!world) {
        engine::Log::Error("Bramblecast - {} -> {}", "OfflineAdManager",
                           "no world to show an ad in");
        return;
    }
    // Set only once a world is found, so a show that fails above does not leave the manager stuck
    // as showing.
    showing_ = true;
    std::weak_ptr<OfflineAdManager*> weak = self_;
    // The strings are captured by value because the caller's may be gone a second later. The
    // closure clears the flag before raising the event, so a handler can start the next ad
    // straight away.
    world->GetSystem<OfflineAdClock>().Schedule(kRewardedAdSeconds, [weak, adUnitId, from] {
        auto self = weak.lock();
        // The lock fails once the cell is freed; the null check covers a cell that something else
        // still holds after the manager died.
        if (!self || !*self) return;
        (*self)->showing_ = false;
        (*self)->OnRewardedVideoShowEvent.Raise(adUnitId, from, AdResult::REWARD);
    });
}

void OfflineAdManager::RequestRewardedVideo(const std::string&) {}

bool OfflineAdManager::IsInterstitialReady(const std::string&) {
    return true;
}

// Handlers run before this call returns, so a caller must subscribe before showing.
void OfflineAdManager::ShowInterstitialAd(const std::string& adUnitId) {
    OnInterstitialShowEvent.Raise(adUnitId, AdResult::CLOSE);
}

void OfflineAdManager::RequestInterstitialAd(const std::string&) {}

// Without a network there is nothing to start, load or configure: the rest answers as an ad
// layer whose banner never loads.
void OfflineAdManager::InitializeMoPub(engine::Behaviour*, const MoPubAdManagerConfig&, bool) {}
bool OfflineAdManager::IsMoPubSdkInitialized() {
    return true;
}
void OfflineAdManager::ReportApplicationOpen(const std::string&) {}
void OfflineAdManager::SetMopubStatus(bool) {}
void OfflineAdManager::Restart() {
    Restarted.Raise();
}
void OfflineAdManager::RequestBanner(const std::string&, AdPosition, MaxAdSize) {}
bool OfflineAdManager::IsBannerReady(const std::string&) {
    return false;
}
bool OfflineAdManager::IsBannerShown(const std::string&) {
    return false;
}
void OfflineAdManager::ShowBanner(const std::string&) {}
void OfflineAdManager::HideBanner(const std::string&) {}
void OfflineAdManager::DestroyBanner(const std::string&) {}
bool OfflineAdManager::IsBannerEnabled() {
    return false;
}
void OfflineAdManager::DisableBanner() {}
void OfflineAdManager::EnableBanner() {}
void OfflineAdManager::SetInterstitialParameters(const std::vector<int>&) {}
void OfflineAdManager::DisableInterstitial() {}
void OfflineAdManager::EnableInterstitial() {}
bool OfflineAdManager::IsInterstitialEnabled() {
    return true;
}
void OfflineAdManager::SetRewardedVideoParameters(const std::vector<int>&) {}
std::vector<Reward> OfflineAdManager::GetAvailableRewards(const std::string&) {
    return {};
}
void OfflineAdManager::SelectReward(const std::string&, const Reward&) {}
