#pragma once
// Merging and cutting the text-keyed parameter tables that travel with analytics and attribution
// events. Both walk their input in order, so the result keeps a predictable order.
#include <initializer_list>
#include <string>

#include "services/analytics/analytic_parameters.h"

class DictionaryUtilities {
public:
    enum class ConflictMode { SKIP = 0, OVERWRITE = 1 };

    // SKIP: a key `dest` holds keeps its value; OVERWRITE: it takes the source's. Other pairs are
    // added at the end, in the source's order.
    static void AddRange(AnalyticParameters& dest, const AnalyticParameters& source,
                         ConflictMode mode);

    // A new table of the listed keys `dict` holds, in the order of the keys.
    template <typename Keys>
    static AnalyticParameters GetSubDictionary(const AnalyticParameters& dict, const Keys& keys) {
        AnalyticParameters out;
        for (const auto& key : keys)
            if (const AnalyticValue* v = dict.Find(key)) out.Add(key, *v);
        return out;
    }
    static AnalyticParameters GetSubDictionary(const AnalyticParameters& dict,
                                               std::initializer_list<std::string> keys) {
        return GetSubDictionary<std::initializer_list<std::string>>(dict, keys);
    }
};
