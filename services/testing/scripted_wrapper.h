/*
 * Stands in for the ad wrapper by writing requests as lines of text into one list, in call order,
 * and answering from flags the test can change. Readiness queries and the SDK check answer without
 * adding a line. Because all kinds of call share the list, a test can check their order relative
 * to each other as well as their number.
 */
#pragma once
#include <string>
#include <vector>

#include "services/ads/mo_pub_ad_manager.h"

namespace services::testing {

// A wrapper whose readiness and show outcome the test sets; it records what it was asked.
class ScriptedWrapper final : public Production::MoPubAdManager {
public:
    void Initialize(engine::Behaviour*, const std::string& anyAdUnitId, bool consent) override {
        // For unit "u1" without consent the line reads "Initialize u1 no-consent".
        calls.push_back("Initialize " + anyAdUnitId + (consent ? " consent" : " no-consent"));
    }
    bool IsSdkInitialized() override { return true; }
    void Restart() override { calls.push_back("Restart"); }
    void SetupInterstitial(const std::vector<std::string>& units) override {
        // Only the number of units is kept, so their ids cannot be checked from the log.
        calls.push_back("SetupInterstitial " + std::to_string(units.size()));
    }
    void SetupRewardedVideo(const std::vector<std::string>& units) override {
        calls.push_back("SetupRewardedVideo " + std::to_string(units.size()));
    }
    void SetupBanner(const std::vector<std::string>& units) override {
        calls.push_back("SetupBanner " + std::to_string(units.size()));
    }
    void SetupRichMedia(const std::vector<std::string>& units) override {
        calls.push_back("SetupRichMedia " + std::to_string(units.size()));
    }
    bool IsInterstitialReady(const std::string&) override { return interstitialReady; }
    // The attempt is logged whatever the outcome, and readiness is not consulted: a show can start
    // even with interstitialReady false.
    bool ShowInterstitialAd(const std::string& unit) override {
        calls.push_back("ShowInterstitialAd " + unit);
        return showStarts;
    }
    bool HasRewardedVideo(const std::string&) override { return rewardedReady; }
    bool ShowRewardedVideo(const std::string& unit, const std::string& from) override {
        calls.push_back("ShowRewardedVideo " + unit + " " + from);
        return showStarts;
    }
    void RequestBanner(const std::string& unit, AdPosition, MaxAdSize) override {
        calls.push_back("RequestBanner " + unit);
    }
    void RequestInterstitialAd(const std::string& unit) override {
        calls.push_back("RequestInterstitialAd " + unit);
    }
    void RequestRewardedVideo(const std::string& unit) override {
        calls.push_back("RequestRewardedVideo " + unit);
    }
    void DisableInterstitialAd() override { calls.push_back("DisableInterstitialAd"); }
    void EnableInterstitialAd(const std::vector<std::string>& units) override {
        calls.push_back("EnableInterstitialAd " + std::to_string(units.size()));
    }

    int Count(const std::string& prefix) const {
        int n = 0;
        // rfind limited to position 0 matches only at the start of a line. A short prefix
        // therefore counts more: "Setup" covers all four setup calls, and "ShowInterstitialAd u1"
        // also matches unit "u10".
        for (auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }

    bool interstitialReady = true;
    bool rewardedReady = true;
    // Shared by interstitial and rewarded shows, so set it between calls if the two should differ.
    bool showStarts = true;
    std::vector<std::string> calls;
};

}  // namespace services::testing
