/*
 * Splits both versions into integers, lets the first differing pair decide and falls back on the
 * number of parts. CompareCommon does the walk and hands the part counts back for that tie; the
 * two public functions differ only in the sign and the length they accept. Equal versions give
 * true from both.
 */
#include "services/boot/string_utilities.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace {

std::optional<std::vector<int64_t>> Parts(std::string_view text) {
    std::vector<int64_t> parts;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        int64_t value = 0;
        // from_chars stops at the first character it can't use, so the end is checked as well:
        // "1x" reads as 1 but is refused. A number too large for int64_t sets ec.
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size())
            return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

// <0, 0 or >0 as this compares to from on their common parts.
std::optional<int> CompareCommon(std::string_view thisVersion, std::string_view fromVersion,
                                 size_t& thisCount, size_t& fromCount) {
    // Both texts are read in full first, so "2.0" against "1.x" gives no result although the first
    // parts differ.
    auto a = Parts(thisVersion);
    auto b = Parts(fromVersion);
    if (!a || !b) return std::nullopt;
    thisCount = a->size();
    fromCount = b->size();
    for (size_t i = 0; i < std::min(a->size(), b->size()); ++i)
        if ((*a)[i] != (*b)[i]) return (*a)[i] > (*b)[i] ? 1 : -1;
    return 0;
}

}  // namespace

std::optional<bool> StringUtilities::IsVersionGreaterThanOrEqual(std::string_view thisVersion,
                                                                 std::string_view fromVersion) {
    size_t n = 0, m = 0;
    auto c = CompareCommon(thisVersion, fromVersion, n, m);
    if (!c) return std::nullopt;
    if (*c != 0) return *c > 0;
    // "1.2" against "1.2.0" has n = 2 and m = 3, hence false.
    return n >= m;
}

std::optional<bool> StringUtilities::IsVersionLessThanOrEqual(std::string_view thisVersion,
                                                              std::string_view fromVersion) {
    size_t n = 0, m = 0;
    auto c = CompareCommon(thisVersion, fromVersion, n, m);
    if (!c) return std::nullopt;
    if (*c != 0) return *c < 0;
    return n <= m;
}
