#pragma once
// The list parsers of the remote configuration. A list value is comma-separated; a piece that
// does not parse is logged and stays 0 (false), the others keep their values.
#include <cstdint>
#include <string>
#include <vector>

namespace ABTRConfig {

class Utilities {
public:
    static constexpr const char* STRINGSEPERATOR = "\",\"";

    static std::vector<int> CSVToIntegerArray(const std::string& text);
    static std::vector<float> CSVToFloatArray(const std::string& text);
    static std::vector<bool> CSVToBoolArray(const std::string& text);
    static std::vector<int64_t> CSVToLongArray(const std::string& text);
    // A list whose elements are each written in double quotes, separated by commas.
    static std::vector<std::string> CSVToStringArray(const std::string& text);

    // "[" + the elements separated by ", " + "]".
    static std::string ElementsToString(const std::vector<int>& list);
    static std::string ElementsToString(const std::vector<float>& list);
    static std::string ElementsToString(const std::vector<bool>& list);
    static std::string ElementsToString(const std::vector<int64_t>& list);
    static std::string ElementsToString(const std::vector<std::string>& list);
};

}  // namespace ABTRConfig
