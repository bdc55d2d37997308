#include "services/boot/dictionary_utilities.h"

#include <vector>

void DictionaryUtilities::AddRange(AnalyticParameters& dest, const AnalyticParameters& source,
                                   ConflictMode mode) {
    // A copy first: the source may be the destination itself.
    const std::vector<AnalyticParameters::Entry> pairs = source.entries();
    for (auto& [key, value] : pairs) {
        if (mode == ConflictMode::OVERWRITE)
            dest.Set(key, value);
        else
            dest.Add(key, value);
    }
}
