#pragma once
// Maps the player's estimated ad revenue to a conversion value, 0 to 62, through one table per
// country tier. A table's entry i is the lowest revenue, in hundredths of the currency unit,
// that reaches value i; the tables are ascending.
//
// Rules it keeps:
//   - The current value only grows, and starts at 0 in every run: the stored copy is written at
//     every change for the attribution side to read, never read back.
//   - Start-up does nothing on this platform, so in this build no table is fetched, no revenue
//     change arrives and no value is sent; the entry points are there to be attached.
//   - A table stored in place of the built-in one is the "|"-joined decimal text of its floats,
//     with '.' whatever the process locale.
//   - A document entry whose key is not `text_index` with a whole index inside the list is
//     skipped with an error, never written out of range.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace BIToBCOverFirestore {

struct ConversionValueMapping {
    std::vector<float> MappingValues;
};

class ConversionValuesManager {
public:
    static constexpr const char* kCurrentConversionValueKey = "__CURRENT_CONVERSION_VALUE_KEY__";
    static constexpr const char* kOverwrittenTierConversionsKey =
        "__OVERWRITTEN_TIER{0}_CONVERSIONS__";
    static constexpr int kTierCount = 8;
    static constexpr int kConversionValueCount = 63;

    // One document read: key to value, or none when the read failed.
    using Document = std::optional<std::map<std::string, double>>;

    // Nothing to start on this platform.
    void Initialize() {}
    // The advertising-identifier flag (1 readable, 0 not); nothing depends on it on this platform.
    void UpdateUserTrackingStatus(int vxi) { (void)vxi; }

    std::uint8_t CurrentConversionValue() const { return _currentConversionValue; }
    void SetCurrentConversionValue(std::uint8_t value);
    const ConversionValueMapping& mapping() const { return _mapping; }

    // The tier's table (the stored one if any, else the built-in one), then the document store's
    // copy for the country, whether or not the country has a tier.
    void FetchConversionMapping(const std::string& countryCode);
    // A received table replaces the mapping, and is stored for its tier, when the country
    // lookup's country has a tier and the table differs from the mapping.
    void OnValuesReceived(const Document& document);
    void OnValuesReceived(const Document& document, const std::string& countryCode);
    // Shaped for the user properties' revenue total; raises ConversionValueChanged and sends
    // the user property only when the value grows.
    void OnUserLTVChanged(double userLTV);
    // `ltv` in dollars. The index of the last entry not above ltv x 100; 0 without a mapping.
    std::uint8_t FindConversionValueByRange(double ltv) const;

    static std::string Serialize(const std::vector<float>& values);
    // None when the text is not numbers joined by "|".
    static std::optional<std::vector<float>> DeSerialize(std::string_view text);
    // The document store's answer (a JSON object of key to number) as a Document; an entry whose
    // value is not a number is skipped with an error.
    static Document ReadDocument(const std::string& text);

    // Tier 1 to 8; nullptr for any other number.
    static const std::vector<float>* EmbeddedTierConversionMapping(int tier);
    static const std::map<std::string, int>& CountryToTiers();
    // The tier of a two-letter country code, or none.
    static std::optional<int> TierOf(const std::string& countryCode);
    static std::string OverwrittenTierKey(int tier);

    static engine::Event<>& ConversionValueChanged();

private:
    std::uint8_t _currentConversionValue = 0;
    ConversionValueMapping _mapping;
    // Lets a late document answer find out that this manager is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace BIToBCOverFirestore
