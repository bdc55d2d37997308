/*
 * Keeps one record of network prices for each of three ad formats in a single shared state. A
 * fetch hands the answer's text to ReadDocument and the resulting map to SetValuesFor, which
 * matches entries to the record's fields by name and stores them as prices per impression. The
 * setters skip that path and replace a whole record with values taken as they are.
 */
#include "services/ads/advanced_bidding_ecpms.h"

#include <charconv>
#include <cmath>

#include "engine/core/statics.h"
#include "services/boot/bramblecast_logger.h"
#include "services/boot/firestore_manager.h"
#include "services/boot/reflection_utilities.h"

namespace BIToBCOverFirestore {
namespace {

struct State {
    ECPMonetisationValuesByNetworkData interstitial;
    ECPMonetisationValuesByNetworkData rewarded;
    ECPMonetisationValuesByNetworkData banner;
};
State& S() {
    static State s;
    return s;
}
// Assigns over the same object, so references handed out earlier stay valid and read the defaults
// again.
ENGINE_STATIC_RESET([] { S() = State{}; });

// A decimal number in any locale; anything else is none.
std::optional<double> ReadNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Trailing text, as in "2.5 USD", leaves ptr short of the end and is refused; "inf" and "nan"
    // do parse, hence the finite test.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Takes a function that finds the record, not the record itself, so the callback looks it up when
// the answer arrives. Being a plain function pointer, it accepts only lambdas without captures.
void Fetch(const std::string& collection, const std::string& document, const char* identifier,
           ECPMonetisationValuesByNetworkData& (*record)()) {
    FirestoreManager::GetDocumentFromFireStore(
        collection, document, identifier,
        [record](const std::string& values) {
            AdvancedBiddingECMPs::SetValuesFor(record(),
                                               AdvancedBiddingECMPs::ReadDocument(values));
        },
        true);
}

}  // namespace

// The getters return the live record, not a copy, so a reference that is kept sees later fetches,
// sets and resets.
const ECPMonetisationValuesByNetworkData&
AdvancedBiddingECMPs::InterstitialECPMonetisationValues() {
    return S().interstitial;
}
const ECPMonetisationValuesByNetworkData& AdvancedBiddingECMPs::RewardedECPMonetisationValues() {
    return S().rewarded;
}
const ECPMonetisationValuesByNetworkData& AdvancedBiddingECMPs::BannerECPMonetisationValues() {
    return S().banner;
}
void AdvancedBiddingECMPs::SetInterstitalECPMs(const ECPMonetisationValuesByNetworkData& v) {
    S().interstitial = v;
}
void AdvancedBiddingECMPs::SetRewardedECPMs(const ECPMonetisationValuesByNetworkData& v) {
    S().rewarded = v;
}
void AdvancedBiddingECMPs::SetBannerECPMs(const ECPMonetisationValuesByNetworkData& v) {
    S().banner = v;
}

// The country code serves as the collection and the ad unit id as the document. Each read fills a
// different record, so the answers may come in any order.
void AdvancedBiddingECMPs::FetchECPMs(const std::string& countryCode, const std::string& intAdUId,
                                      const std::string& rvAdUId, const std::string& bannerAdUId) {
    Fetch(
        countryCode, intAdUId, "InterstitialECPMs", []() -> auto& { return S().interstitial; });
    Fetch(
        countryCode, rvAdUId, "RewardedECPMs", []() -> auto& { return S().rewarded; });
    Fetch(
        countryCode, bannerAdUId, "BannerECPMs", []() -> auto& { return S().banner; });
}

void AdvancedBiddingECMPs::SetValuesFor(ECPMonetisationValuesByNetworkData& record,
                                        const Document& result) {
    // A failed read leaves the record's earlier values standing.
    if (!result) {
        BramblecastLogger::LogError("ECPM Fetching is failed!");
        return;
    }
    for (const auto& field : ReflectionUtilities::GetFields(record)) {
        auto it = result->find(field.name);
        if (it == result->end()) {
            BramblecastLogger::LogError("Field named \"" + field.name +
                                        "\" could not be found in Firestore!");
            // A missing field keeps its value and doesn't stop the others from being filled.
            continue;
        }
        const std::optional<double> number = ReadNumber(it->second);
        // "2.5" per thousand is stored as 0.0025. Unreadable text overwrites the old value with 0,
        // unlike a missing field.
        ReflectionUtilities::SetField(record, field.name, number ? *number * 0.001 : 0.0);
    }
}

AdvancedBiddingECMPs::Document AdvancedBiddingECMPs::ReadDocument(const std::string& text) {
    // With exceptions turned off, malformed text yields a discarded value, which the object test
    // rejects along with arrays and bare values.
    const engine::Json j = engine::Json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    std::map<std::string, std::string> out;
    // Strings are taken without their JSON quotes, which ReadNumber would refuse, so "2.5" and 2.5
    // end up as the same text.
    for (auto& [key, value] : j.items())
        out[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return out;
}

}  // namespace BIToBCOverFirestore
