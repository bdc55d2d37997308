/*
 * Works out an ad's network and estimated value from its line-item name, and prints the record as
 * text. Setting the name drives the parsing: the value type decides how much of the name is read,
 * and the outcome lands in the record's own fields. Later, estValue uses the same precision to
 * pick between raw revenue and parsed price. The value type, network and raw revenue therefore
 * have to be in place before the name is set.
 */
#include "services/ads/ad_request_fill_data.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "services/boot/bramblecast_logger.h"
#include "services/boot/reflection_utilities.h"

namespace {

// The '-' separated elements after the first '_' (which stays at the head of element 0);
// empty when the name has no '_'.
std::vector<std::string> Elements(const std::string& name) {
    std::vector<std::string> out;
    const size_t cut = name.find('_');
    if (cut == std::string::npos) return out;
    // Starting at the '_' affects only element 0: "X_a-b-c-d-12_5-AdMob" gives "_a", "b", "c",
    // "d", "12_5", "AdMob", with the price at 4 and the network at 5. A '-' before the '_' splits
    // nothing.
    size_t from = cut;
    while (true) {
        const size_t dash = name.find('-', from);
        out.push_back(
            name.substr(from, dash == std::string::npos ? std::string::npos : dash - from));
        if (dash == std::string::npos) break;
        from = dash + 1;
    }
    return out;
}

// "12_5" is 12.5, read the same in every locale; anything else but a whole number is none.
bool ReadPrice(std::string text, float& out) {
    std::replace(text.begin(), text.end(), '_', '.');
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The number must run to the end, so "1_2_5" fails after 1.2; the finite test turns away "inf"
    // and "nan", which from_chars accepts.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

void FormatIssue(AdRequestFillData& d) {
    BramblecastLogger::LogError("AdRequestFillData", "Line item name format is wrong!!");
    d.formatIssue = 1;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void AdRequestFillData::set_lineItemName(const std::string& value) {
    _lineItemName = value;
    const int p = precision();
    if (p == 1) {
        // With a network already given, an exact impression needs nothing from the name, so even a
        // malformed one raises no issue. The default "na" counts as given; only an empty network
        // is filled in.
        if (!networkName.empty()) return;
        const auto elements = Elements(value);
        if (elements.size() >= 6) {
            networkName = elements[5];
            return;
        }
        if (Lower(value).find("marketplace") != std::string::npos) networkName = "Mopub";
        FormatIssue(*this);
        return;
    }
    if (p == 3) {
        networkName = "Undisclosed";
        // Replaces whatever revenue was reported, so estValue gives 0 from here on.
        rawRevenue = 0;
        return;
    }
    const auto elements = Elements(value);
    float price = 0;
    if (elements.size() < 5 || !ReadPrice(elements[4], price)) {
        FormatIssue(*this);
        return;
    }
    // Stored before the network is looked at, so a name that ends at the price keeps its estimate:
    // 12_5 becomes 0.0125 per impression.
    _parsedEstValue = price / 1000.f;
    if (!networkName.empty()) return;
    if (elements.size() < 6) {
        FormatIssue(*this);
        return;
    }
    networkName = elements[5];
}

int AdRequestFillData::precision() const {
    if (valueType == "publisher_defined") return 0;
    if (valueType == "exact") return 1;
    if (valueType == "estimated") return 2;
    return 3;
}

double AdRequestFillData::estValue() const {
    return isExact() || isUndisclosed() ? rawRevenue : static_cast<double>(_parsedEstValue);
}

// Narrowing to float absorbs a tiny error in the double product, so 0.000125 counts as exactly
// 12.5 and gives 12, while 0.000135 counts as 13.5 and gives 14.
int AdRequestFillData::revenue() const {
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<int>(std::nearbyint(static_cast<float>(rawRevenue * 100000.0)));
}

void AdRequestFillData::Reflect(engine::Fields& f) {
    f.Field("readyToUse", readyToUse);
    f.Field("responseTime", responseTime);
    f.Field("networkResponseTime", networkResponseTime);
    f.Field("lineItemKey", lineItemKey);
    f.Field("rawRevenue", rawRevenue);
    f.Field("_lineItemName", _lineItemName);
    f.Field("_parsedEstValue", _parsedEstValue);
    f.Field("networkName", networkName);
    f.Field("valueType", valueType);
    f.Field("formatIssue", formatIssue);
}

// The list is kept by hand beside Reflect, so a new field has to be added to both.
std::string AdRequestFillData::GetFieldValues(const AdRequestFillData& d, const std::string& type) {
    // In declaration order; the field table's JSON would sort them by name.
    using F = ReflectionUtilities::Field;
    const F lines[] = {
        {"readyToUse", d.readyToUse},
        {"responseTime", d.responseTime},
        {"networkResponseTime", d.networkResponseTime},
        {"lineItemKey", d.lineItemKey},
        {"rawRevenue", d.rawRevenue},
        {"_lineItemName", d._lineItemName},
        {"_parsedEstValue", d._parsedEstValue},
        {"networkName", d.networkName},
        {"valueType", d.valueType},
        {"formatIssue", d.formatIssue},
        {"lineItemName", d.lineItemName()},
        {"precision", d.precision()},
        {"isExact", d.isExact()},
        {"isUndisclosed", d.isUndisclosed()},
        {"undisclosed", d.undisclosed()},
        {"estValue", d.estValue()},
        {"revenue", d.revenue()},
    };
    std::string text = "\n+" + type + " :\n";
    for (const F& line : lines) text += ReflectionUtilities::Line(line);
    return text;
}
