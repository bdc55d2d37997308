#pragma once
// What is known of a loaded ad: made when it loads, completed when its impression data arrives.
//
// Setting the line-item name parses it, reading the precision and network set just before:
//   "<anything>_<e0>-<e1>-<e2>-<e3>-<price>-<network>"
// where the price is per thousand impressions with '_' for the decimal point (12_5 is 12.5).
// A name that doesn't parse is logged and marks `formatIssue`; the record keeps its defaults.
#include <string>
#include <type_traits>

#include "engine/content/reflect.h"
#include "services/boot/reflection_utilities.h"

class AdRequestFillData {
public:
    bool readyToUse = false;
    float responseTime = -1;
    float networkResponseTime = -1;
    std::string lineItemKey = "na";
    double rawRevenue = -1.0;
    std::string networkName = "na";
    std::string valueType = "na";
    int formatIssue = 0;

    const std::string& lineItemName() const { return _lineItemName; }
    void set_lineItemName(const std::string& value);
    float parsedEstValue() const { return _parsedEstValue; }

    // "publisher_defined" 0, "exact" 1, "estimated" 2, anything else 3 (compared exactly).
    int precision() const;
    bool isExact() const { return precision() == 1; }
    bool isUndisclosed() const { return precision() > 2; }
    int undisclosed() const { return isUndisclosed() ? 1 : 0; }
    double estValue() const;
    // The raw revenue in hundred-thousandths, halves to the even neighbour.
    int revenue() const;

    // "\n+<type> :\n" then "|-<name> : <value> \n" per field, then per derived value.
    static std::string GetFieldValues(const AdRequestFillData& data, const std::string& type);
    // Any other record: the fields of its field table, which shows a secret as "<redacted>".
    template <typename T>
    requires(!std::is_same_v<std::remove_cv_t<T>, AdRequestFillData>) static std::string
        GetFieldValues(T& object, const std::string& type) {
        std::string text = "\n+" + type + " :\n";
        for (const auto& f : ReflectionUtilities::GetFields(object))
            text += ReflectionUtilities::Line(f);
        return text;
    }

    void Reflect(engine::Fields& f);

private:
    std::string _lineItemName = "na";
    float _parsedEstValue = -1;
};
