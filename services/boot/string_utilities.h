#pragma once
// Dotted version texts compared part by part as numbers ("1.10" is above "1.9"). When the common
// parts are equal the longer text is the greater: "1.2.0" is above "1.2". A part that is not a
// decimal integer gives no result.
#include <optional>
#include <string_view>

class StringUtilities {
public:
    static std::optional<bool> IsVersionGreaterThanOrEqual(std::string_view thisVersion,
                                                           std::string_view fromVersion);
    static std::optional<bool> IsVersionLessThanOrEqual(std::string_view thisVersion,
                                                        std::string_view fromVersion);
};
