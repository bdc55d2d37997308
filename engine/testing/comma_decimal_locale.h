#pragma once
// Runs a scope under a locale that writes and reads decimals with a comma, both the C locale
// (printf, strtod, std::to_string) and the C++ global one (streams), and puts both back after.
// The C locale is de_DE.UTF-8; when the system has not generated it, it is built once per test
// program with localedef into a folder under the temporary directory, reached through LOCPATH.
#include <clocale>
#include <locale>
#include <string>

namespace engine::testing {

class CommaDecimalLocale {
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // False when no comma locale could be set; the reason says why (a test skips on it).
    bool active() const { return active_; }
    const std::string& reason() const { return reason_; }

private:
    std::string previousC_;
    std::locale previousCpp_;
    bool active_ = false;
    std::string reason_;
};

}  // namespace engine::testing
