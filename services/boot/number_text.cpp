#include "services/boot/number_text.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

std::string NumberText::Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return General(value);
    // fmt never reads the locale, and rounds the stored binary value itself.
    std::string text = fmt::format("{:.{}f}", value, decimals);
    // No "-0.000" for a value that rounds to zero.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string NumberText::General(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // fmt writes "1E-05" and "1E+15" already; only the sign of zero is ours to drop.
    if (value == 0) return "0";
    return fmt::format("{:.15G}", value);
}

std::optional<double> NumberText::Parse(std::string_view text) {
    auto notSpace = [](char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; };
    while (!text.empty() && !notSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && !notSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}
