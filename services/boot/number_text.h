#pragma once
// Number texts the services send and store, always with '.' as the decimal separator and no
// group separators, whatever locale the process runs in; reading accepts the same texts.
#include <optional>
#include <string>
#include <string_view>

class NumberText {
public:
    // Exactly `decimals` decimals ("{0:F6}", "0.00"), rounded from the stored binary value; a tie
    // that binary holds exactly (0.125 to two decimals) goes to the even digit.
    static std::string Fixed(double value, int decimals);
    // The general text: at most 15 significant digits, trailing zeros dropped, scientific
    // ("1E-05", "1E+15") when the exponent is below -5 or reaches 15.
    static std::string General(double value);
    // A whole decimal number (surrounding spaces allowed); nothing when the text is not one.
    static std::optional<double> Parse(std::string_view text);
};
