#pragma once
// Per ad format, the eCPM values of the mediated networks whose impressions report no revenue,
// as a price per impression; -1 until fetched. They can be filled from the document store,
// which in this build never answers, so they keep their defaults.
#include <map>
#include <optional>
#include <string>

#include "engine/content/reflect.h"

namespace BIToBCOverFirestore {

struct ECPMonetisationValuesByNetworkData {
    float Facebook = -1;
    void Reflect(engine::Fields& f) { f.Field("Facebook", Facebook); }
};

class AdvancedBiddingECMPs {
public:
    // One document read: field name to value text, or none when the read failed.
    using Document = std::optional<std::map<std::string, std::string>>;

    static const ECPMonetisationValuesByNetworkData& InterstitialECPMonetisationValues();
    static const ECPMonetisationValuesByNetworkData& RewardedECPMonetisationValues();
    static const ECPMonetisationValuesByNetworkData& BannerECPMonetisationValues();
    static void SetInterstitalECPMs(const ECPMonetisationValuesByNetworkData& values);
    static void SetRewardedECPMs(const ECPMonetisationValuesByNetworkData& values);
    static void SetBannerECPMs(const ECPMonetisationValuesByNetworkData& values);

    // Three independent reads under the country's collection, one per format's ad unit.
    static void FetchECPMs(const std::string& countryCode, const std::string& intAdUId,
                           const std::string& rvAdUId, const std::string& bannerAdUId);

    // Each field found is read as a price per thousand; unreadable text counts as 0.
    static void SetValuesFor(ECPMonetisationValuesByNetworkData& record, const Document& result);
    // The document store's answer (a JSON object of field to value) as a Document.
    static Document ReadDocument(const std::string& text);
};

}  // namespace BIToBCOverFirestore
