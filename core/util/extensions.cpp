/*
 * Holds the non-template helpers: strict number parsing, character counting, letter arithmetic and
 * splitting by case. Both parsers trim each entry and then demand that the number fill all of it,
 * returning no list at all if one entry fails. The functions share no state, and bad input shows
 * in the return value, not as an exception.
 */
#include "core/util/extensions.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace Utilities {

namespace {
// Text of nothing but white space gives an empty string, as the two indexes meet.
std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}
}  // namespace

std::optional<std::vector<int>> Extensions::ParseStringListValuesToInts(
    const std::vector<std::string>& list) {
    std::vector<int> out;
    for (auto& entry : list) {
        // Only a truly empty entry is skipped; one made of spaces is trimmed to nothing and fails
        // below. {"1", "", " 3 "} gives {1, 3}.
        if (entry.empty()) continue;
        std::string t = Trimmed(entry);
        int v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // The end pointer check rejects trailing text such as "12a"; a number too large for int
        // fails through ec.
        if (t.empty() || ec != std::errc() || p != t.data() + t.size()) {
            engine::Log::Error("FormatException: Extensions.ParseStringListValuesToInts: \"{}\" "
                               "is not a number",
                               entry);
            return std::nullopt;
        }
        out.push_back(v);
    }
    return out;
}

std::optional<std::vector<float>> Extensions::ParseStringListValuesToFloats(
    const std::vector<std::string>& list) {
    std::vector<float> out;
    for (auto& entry : list) {
        std::string t = Trimmed(entry);
        float v = 0.f;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // Unlike the int version, an empty entry fails the list here, and nothing is logged.
        if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
        out.push_back(v);
    }
    return out;
}

int Extensions::CountOf(const std::string& str, char target) {
    return static_cast<int>(std::count(str.begin(), str.end(), target));
}

std::string Extensions::Reverse(const std::string& str) {
    std::string out;
    out.reserve(str.size());
    for (char c : str) out.push_back(c);
    return out;
}

void Extensions::ResetTransformExtension(engine::Transform* transform) {
    if (transform) transform->set_position(engine::Vector3(0.f, 0.f, 0.f));
}

std::string Extensions::UpperCaseAlphabeticAddition(const std::string& sourceString, int amount) {
    long long value = 0;
    for (char c : sourceString) {
        if (c < 'A' || c > 'Z') return sourceString;
        // Letters count as digits 1 to 26 with no zero: "AZ" is 1 x 26 + 26 = 52.
        value = value * 26 + (c - 'A' + 1);
        // The cap keeps the next multiplication by 26 well inside 64 bits for long sources.
        if (value > (1LL << 40)) return sourceString;
    }
    value += amount;
    if (value <= 0) return sourceString;
    std::string out;
    while (value > 0) {
        // Taking 1 off first makes up for the missing zero. 53 gives 52 % 26 = 0, 'A', and leaves
        // 2, which gives 'B': "BA".
        long long digit = (value - 1) % 26;
        out.insert(out.begin(), static_cast<char>('A' + digit));
        value = (value - 1) / 26;
    }
    return out;
}

std::vector<std::string> Extensions::SeparateCamelCaseWise(const std::string& originalString) {
    std::vector<std::string> runs;
    if (originalString.empty()) return runs;
    auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    std::string current(1, originalString[0]);
    for (size_t i = 1; i < originalString.size(); ++i) {
        char prev = originalString[i - 1], c = originalString[i];
        // A capital followed by a small letter also splits, so "UIPanel" gives "UIP" and "anel". A
        // digit counts as not upper: "a1B" splits before the B.
        bool flips = upper(prev) ? lower(c) : upper(c);
        if (flips) {
            runs.push_back(current);
            current.clear();
        }
        current.push_back(c);
    }
    runs.push_back(current);
    return runs;
}

}  // namespace Utilities
