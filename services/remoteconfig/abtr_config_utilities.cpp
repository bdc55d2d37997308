/*
 * Turns configuration text into typed lists and prints such lists back as text. The number and
 * bool parsers split on commas and give each piece to a small parser that reports success or
 * failure, so one bad piece costs only its own entry. String lists go another way: they are split
 * on the quote-comma-quote separator and have no piece that can fail. The functions keep no state
 * between calls.
 */
#include "services/remoteconfig/abtr_config_utilities.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <limits>

#include "engine/core/log.h"
#include "services/boot/number_text.h"

namespace ABTRConfig {
namespace {

// Gives one piece more than there are separators: "a,,b" yields "a", "" and "b", and empty text
// yields one empty piece. The separator must not be empty, or `start` would never advance.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Whole numbers in decimal, a sign allowed, within the type's range.
template <typename T>
bool ParseWhole(const std::string& piece, T& out) {
    std::string t = Trim(piece);
    if (t.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would make
    // a good number fail.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    // A value can fit long long and still not T: 3000000000 is refused for int and accepted for
    // int64_t.
    if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
        v > static_cast<long long>(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(v);
    return true;
}

bool ParseFloat(const std::string& piece, float& out) {
    auto v = NumberText::Parse(Trim(piece));
    if (!v) return false;
    out = static_cast<float>(*v);
    return true;
}

bool ParseBool(const std::string& piece, bool& out) {
    std::string t = Trim(piece);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true")
        out = true;
    else if (t == "false")
        out = false;
    else
        return false;
    return true;
}

template <typename T>
std::vector<T> Parse(const std::string& text, const char* name,
                     const std::function<bool(const std::string&, T&)>& parse) {
    auto pieces = Split(text, ",");
    // Sized up front and filled with T{}, so a failed piece keeps its place: "5,x,20" gives 5, 0,
    // 20. Empty text is one unparsable piece and gives a single zero and one log line.
    std::vector<T> out(pieces.size(), T{});
    for (size_t i = 0; i < pieces.size(); ++i) {
        T value{};
        if (parse(pieces[i], value))
            out[i] = value;
        else
            engine::Log::Error("[{}] Comma Separated Values are not in a valid format!", name);
    }
    return out;
}

template <typename T, typename F>
std::string Join(const std::vector<T>& list, F text) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ", ";
        out += text(list[i]);
    }
    return out + "]";
}

}  // namespace

std::vector<int> Utilities::CSVToIntegerArray(const std::string& text) {
    return Parse<int>(text, "CSVToIntegerArray", ParseWhole<int>);
}
std::vector<float> Utilities::CSVToFloatArray(const std::string& text) {
    return Parse<float>(text, "CSVToFloatArray", ParseFloat);
}
std::vector<bool> Utilities::CSVToBoolArray(const std::string& text) {
    std::vector<bool> out;
    // Parsed as char, with 0 and 1 standing for the bools, then copied into the bool list.
    for (bool b : Parse<char>(text, "CSVToBoolArray", [](const std::string&p, char&v) {
             bool b = false;
             if (!ParseBool(p, b)) return false;
             v = b;
             return true;
         }))
        out.push_back(b != 0);
    return out;
}
std::vector<int64_t> Utilities::CSVToLongArray(const std::string& text) {
    return Parse<int64_t>(text, "CSVToLongArray", ParseWhole<int64_t>);
}

// Strips the outer quotes, then splits on the quotes and comma between elements. The text
// "a","b,c","d" becomes a","b,c","d and then a / b,c / d, so a bare comma inside an element
// survives.
std::vector<std::string> Utilities::CSVToStringArray(const std::string& text) {
    std::string t = text;
    size_t b = t.find_first_not_of('"');
    // Empty text, or text of quotes alone, gives one empty element and not an empty list.
    if (b == std::string::npos) return Split("", STRINGSEPERATOR);
    size_t e = t.find_last_not_of('"');
    return Split(t.substr(b, e - b + 1), STRINGSEPERATOR);
}

std::string Utilities::ElementsToString(const std::vector<int>& list) {
    return Join(list, [](int v) { return std::to_string(v); });
}
std::string Utilities::ElementsToString(const std::vector<float>& list) {
    return Join(list, [](float v) { return NumberText::General(v); });
}
std::string Utilities::ElementsToString(const std::vector<bool>& list) {
    return Join(list, [](bool v) { return std::string(v ? "True" : "False"); });
}
std::string Utilities::ElementsToString(const std::vector<int64_t>& list) {
    return Join(list, [](int64_t v) { return std::to_string(v); });
}
std::string Utilities::ElementsToString(const std::vector<std::string>& list) {
    return Join(list, [](const std::string& v) { return v; });
}

}  // namespace ABTRConfig
