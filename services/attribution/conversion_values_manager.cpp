/*
 * Turns a player's revenue into a small step number by looking it up in an ascending table chosen
 * by country tier. A fetch first installs the stored or built-in table, so lookups work at once,
 * then asks the document store for a newer one; the answer is parsed, ordered by the index in its
 * keys and, if it differs, installed and stored for the next fetch. Revenue changes are looked up
 * in whichever table is installed at that moment, and a higher result is stored, announced and
 * sent on. The mapping is state of one manager, while the change event is shared by all of them.
 */
#include "services/attribution/conversion_values_manager.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

#include "engine/content/reflect.h"
#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "services/analytics/firebase_user_properties.h"
#include "services/boot/bramblecast_logger.h"
#include "services/boot/firestore_manager.h"
#include "services/location/ip_location.h"

namespace BIToBCOverFirestore {
namespace {

// Shared by all managers, so a listener stays attached when a manager goes away; the reset clears
// the listeners.
engine::Event<> s_conversionValueChanged;
ENGINE_STATIC_RESET([] { s_conversionValueChanged.Clear(); });

// The tables share one shape, scaled per tier. The rows we know fix it at both ends: the first
// three steps are one unit and the last two are two units, and the 62 steps climb 60 units in
// all. So after the first three whole units the table climbs in half units up to 11 (where the
// revenue of most players sits, the finest grain), in whole units up to 48, and in double units
// to the top at 60. A tier's unit is 1.85 hundredths for tier 1, 1 for tier 4 and 0.25 for
// tier 7; the tiers in between and tier 8 take units that keep the tiers in order.
constexpr std::array<double, ConversionValuesManager::kTierCount> kTierUnit = {
    1.85, 1.5, 1.25, 1.0, 0.75, 0.5, 0.25, 0.1};

// Gives 63 entries: 4 up to 3, 16 more up to 11, 37 more up to 48 and 6 more up to 60. The steps
// of a half, one and two are exact in binary, so the loops stop exactly on their bounds.
std::vector<double> TableShape() {
    std::vector<double> shape{0, 1, 2, 3};
    while (shape.back() < 11) shape.push_back(shape.back() + 0.5);
    while (shape.back() < 48) shape.push_back(shape.back() + 1);
    while (shape.back() < 60) shape.push_back(shape.back() + 2);
    return shape;
}

const std::array<std::vector<float>, ConversionValuesManager::kTierCount>& EmbeddedTables() {
    // Built once on first use and then kept, so pointers into it stay valid. The product is taken
    // in double and rounded to float once, which makes 3 x 1.85 the same float as 5.55f.
    static const auto tables = [] {
        std::array<std::vector<float>, ConversionValuesManager::kTierCount> out;
        const std::vector<double> shape = TableShape();
        for (std::size_t t = 0; t < out.size(); ++t)
            for (double units : shape) out[t].push_back(static_cast<float>(units * kTierUnit[t]));
        return out;
    }();
    return tables;
}

// The row number plus one is the tier. Codes are read at fixed steps of three characters, so
// exactly one space must part them, also where a row runs over several literals: each piece but
// the last ends in a space, or the codes after the join would be read out of step.
constexpr std::array<const char*, ConversionValuesManager::kTierCount> kTierCountries = {
    "US",
    "HK JP TW",
    "KR CN AU CA",
    "GB SG MO DE CH NO NZ AT",
    "DK FR SE MY TH PR IE TR EE LU HN NL ZA",
    "AE BE IL QA FI PY SA RU BR IT KW IS PH PL ID CL LT LV NP",
    "VN MX ES CZ RO PT GR EC BG SK CR BY OM BH AZ UZ SI MD UA CO DO HU PK JO MA PA PE HR PS JM "
    "IN EG AR KZ KH AL GE RS LB UY AM VE GT SV MM BA TT KG BO",
    "GG AS ET VI GU MQ MV IM GL JE VG GF LR CI DM AI BJ FJ MU AW SX CY MT TZ BM KY BW MP IR GD "
    "GN BS NG KE GP NA FO SO GI HT ZM AG SC LA ME AF GY BN ZW MR NC MZ MG GA TC SL NI SR AO BZ "
    "GH BB LK YE ML LI CD MC GM MW IQ MN MK BD DZ LY TN SN LC PF CM TG VC RW KN PM CV MF PW AD "
    "TJ UG YT BT BF CG GQ ER NE WS LS BQ SM CK DJ SD CF FK GW MH PG SZ",
};

// The country lookup's current country; "-" (not fetched, no tier) until the lookup reports.
std::string LookedUpCountryCode() {
    return Vantorix::Bramblecast::IPLocation::IPLocation::Data().Country;
}

std::optional<float> ReadFloat(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "1 " and "1,5" are refused. from_chars accepts "nan" and
    // "inf" as numbers, hence the separate test for a finite value.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The index of a `text_index` key when it lies inside a list of `size` entries.
std::optional<std::size_t> KeyIndex(const std::string& key, std::size_t size) {
    // Takes the last underscore, so the text before it may hold others: "tier_a_1" gives 1.
    const std::size_t underscore = key.rfind('_');
    if (underscore == std::string::npos) return std::nullopt;
    const char* first = key.data() + underscore + 1;
    const char* last = key.data() + key.size();
    std::size_t index = 0;
    // Reading into an unsigned type refuses a minus sign, and a number too large for it comes back
    // as an error instead of wrapping round.
    auto [ptr, ec] = std::from_chars(first, last, index);
    if (first == last || ec != std::errc() || ptr != last || index >= size) return std::nullopt;
    return index;
}

}  // namespace

// Stores whatever it is given, lower values too; the rule that the value grows is kept by
// OnUserLTVChanged.
void ConversionValuesManager::SetCurrentConversionValue(std::uint8_t value) {
    _currentConversionValue = value;
    engine::PlayerPrefs::SetInt(kCurrentConversionValueKey, value);
}

void ConversionValuesManager::FetchConversionMapping(const std::string& countryCode) {
    if (const std::optional<int> tier = TierOf(countryCode)) {
        const std::string stored = engine::PlayerPrefs::GetString(OverwrittenTierKey(*tier));
        std::optional<std::vector<float>> values;
        if (!stored.empty()) {
            values = DeSerialize(stored);
            if (!values)
                BramblecastLogger::LogError("ConversionMapping stored for tier " +
                                            std::to_string(*tier) +
                                            " is unreadable; using the built-in one");
        }
        // The pointer needs no null check here, because TierOf gives numbers from 1 to 8 and each
        // of them has a table.
        _mapping.MappingValues = values ? *values : *EmbeddedTierConversionMapping(*tier);
    }
    // The answer may come after this manager is destroyed. The callback holds a weak reference and
    // tests it before touching this, so a late answer is dropped.
    std::weak_ptr<int> alive = alive_;
    FirestoreManager::GetDocumentFromFireStore(
        countryCode, "ConversionMapping", "ConversionMapping",
        [this, alive](const std::string& text) {
            if (alive.lock()) OnValuesReceived(ReadDocument(text));
        },
        true);
}

void ConversionValuesManager::OnValuesReceived(const Document& document) {
    // Uses the country known when the answer arrives, which need not be the one the document was
    // requested for.
    OnValuesReceived(document, LookedUpCountryCode());
}

void ConversionValuesManager::OnValuesReceived(const Document& document,
                                               const std::string& countryCode) {
    if (!document) {
        BramblecastLogger::LogError("ConversionMapping Fetching is failed!");
        return;
    }
    // The list is as long as the document, and a place that no valid key fills stays 0. If two
    // keys carry the same index, the one later in key order wins.
    std::vector<float> values(document->size(), 0.f);
    for (const auto& [key, value] : *document) {
        const std::optional<std::size_t> index = KeyIndex(key, values.size());
        if (!index) {
            BramblecastLogger::LogError("ConversionMapping key \"" + key +
                                        "\" is not text_index within the list; skipped");
            continue;
        }
        values[*index] = static_cast<float>(value);
    }
    const std::optional<int> tier = TierOf(countryCode);
    // Without a tier there is no key to store under, so the table is not installed either. An
    // equal table is left alone to save a write.
    if (!tier || values == _mapping.MappingValues) return;
    _mapping.MappingValues = std::move(values);
    engine::PlayerPrefs::SetString(OverwrittenTierKey(*tier), Serialize(_mapping.MappingValues));
}

void ConversionValuesManager::OnUserLTVChanged(double userLTV) {
    const std::uint8_t value = FindConversionValueByRange(userLTV);
    if (value <= _currentConversionValue) return;
    // Stored before the event is raised, so a listener that asks for the current value gets the
    // new one.
    SetCurrentConversionValue(value);
    s_conversionValueChanged.Raise();
    FirebaseUserProperties::SetBC_ConversionValue(_currentConversionValue);
}

std::uint8_t ConversionValuesManager::FindConversionValueByRange(double ltv) const {
    const std::vector<float>& values = _mapping.MappingValues;
    if (values.empty()) return 0;
    // Narrowed to float to match the entries. In double, 0.29 x 100 falls just below 29 and would
    // miss that entry of the tier 4 table; as a float it is 29 and gives value 37.
    const float target = static_cast<float>(ltv * 100);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] > target) return static_cast<std::uint8_t>(i == 0 ? 0 : i - 1);
    // No entry lies above the revenue, so the top value holds: 62 for a built-in table, however
    // large the sum.
    return static_cast<std::uint8_t>(values.size() - 1);
}

std::string ConversionValuesManager::Serialize(const std::vector<float>& values) {
    // fmt writes the shortest text that reads back as the same float, never in the locale's form.
    return fmt::format("{}", fmt::join(values, "|"));
}

std::optional<std::vector<float>> ConversionValuesManager::DeSerialize(std::string_view text) {
    std::vector<float> out;
    for (std::size_t start = 0;;) {
        const std::size_t bar = text.find('|', start);
        // Without a further bar the length runs past the end and substr cuts it there. A trailing
        // bar leaves an empty last piece, which ReadFloat refuses, and one bad piece rejects the
        // whole text.
        const std::optional<float> value = ReadFloat(text.substr(start, bar - start));
        if (!value) return std::nullopt;
        out.push_back(*value);
        if (bar == std::string_view::npos) return out;
        start = bar + 1;
    }
}

ConversionValuesManager::Document ConversionValuesManager::ReadDocument(const std::string& text) {
    // With exceptions turned off, bad text gives a discarded value, which is not an object, so it
    // ends as none just as an array does.
    const engine::Json j = engine::Json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    std::map<std::string, double> out;
    for (const auto& [key, value] : j.items()) {
        if (!value.is_number()) {
            BramblecastLogger::LogError("ConversionMapping value of \"" + key +
                                        "\" is not a number; skipped");
            continue;
        }
        out[key] = value.get<double>();
    }
    return out;
}

const std::vector<float>* ConversionValuesManager::EmbeddedTierConversionMapping(int tier) {
    if (tier < 1 || tier > kTierCount) return nullptr;
    return &EmbeddedTables()[static_cast<std::size_t>(tier - 1)];
}

const std::map<std::string, int>& ConversionValuesManager::CountryToTiers() {
    static const auto tiers = [] {
        std::map<std::string, int> out;
        for (std::size_t t = 0; t < kTierCountries.size(); ++t) {
            const std::string_view codes = kTierCountries[t];
            // Each code takes two characters and a space; the bound lets the last code through
            // without one. For "HK JP TW", eight characters, i is 0, 3 and 6. A code listed again
            // in a later row would keep its first tier.
            for (std::size_t i = 0; i + 2 <= codes.size(); i += 3)
                out.emplace(std::string(codes.substr(i, 2)), static_cast<int>(t + 1));
        }
        return out;
    }();
    return tiers;
}

std::optional<int> ConversionValuesManager::TierOf(const std::string& countryCode) {
    const auto& tiers = CountryToTiers();
    const auto it = tiers.find(countryCode);
    if (it == tiers.end()) return std::nullopt;
    return it->second;
}

std::string ConversionValuesManager::OverwrittenTierKey(int tier) {
    // The key depends on the tier alone, so countries of one tier share a stored table.
    return BramblecastLogger::Fill(kOverwrittenTierConversionsKey, {std::to_string(tier)});
}

engine::Event<>& ConversionValuesManager::ConversionValueChanged() {
    return s_conversionValueChanged;
}

}  // namespace BIToBCOverFirestore
