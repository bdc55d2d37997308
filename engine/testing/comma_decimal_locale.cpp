#include "engine/testing/comma_decimal_locale.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace engine::testing {

namespace {
constexpr const char* kLocale = "de_DE.UTF-8";

// The C++ side: a comma whatever the C locale turned out to be.
class CommaPunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

bool CommaInC() {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    return std::string(text) == "1,5";
}

// Points LOCPATH at a folder holding the locale, built once per machine: each program builds
// into a folder of its own and renames it into place, so programs running side by side never
// write the same files, and the first rename wins.
bool UseGeneratedLocale(std::string& reason) {
    static int state = 0;  // 0 not tried, 1 usable, -1 failed
    if (state == 0) {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        const fs::path dir = base / ("comma-locale-" + std::to_string(::getuid()));
        if (!fs::exists(dir / kLocale / "LC_NUMERIC", ec)) {
            const fs::path work = base / ("comma-locale-build-" + std::to_string(::getpid()));
            fs::create_directories(work, ec);
            const std::string cmd =
                "localedef -i de_DE -f UTF-8 '" + (work / kLocale).string() + "' >/dev/null 2>&1";
            if (!ec && std::system(cmd.c_str()) == 0) fs::rename(work, dir, ec);
            fs::remove_all(work, ec);
        }
        state = fs::exists(dir / kLocale / "LC_NUMERIC", ec) ? 1 : -1;
        if (state == 1) ::setenv("LOCPATH", dir.c_str(), 1);
    }
    if (state != 1)
        reason =
            "de_DE.UTF-8 is not installed and localedef could not build it (the locales "
            "package holds its sources)";
    return state == 1;
}
}  // namespace

CommaDecimalLocale::CommaDecimalLocale() : previousCpp_(std::locale()) {
    const char* current = std::setlocale(LC_ALL, nullptr);
    previousC_ = current ? current : "C";
    bool set = std::setlocale(LC_ALL, kLocale) != nullptr;
    if (!set && UseGeneratedLocale(reason_)) set = std::setlocale(LC_ALL, kLocale) != nullptr;
    if (!set || !CommaInC()) {
        if (reason_.empty()) reason_ = "de_DE.UTF-8 does not write a decimal comma here";
        std::setlocale(LC_ALL, previousC_.c_str());
        return;
    }
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    active_ = true;
}

CommaDecimalLocale::~CommaDecimalLocale() {
    // A named C++ locale sets the C locale too, so the C one goes back last.
    std::locale::global(previousCpp_);
    std::setlocale(LC_ALL, previousC_.c_str());
}

}  // namespace engine::testing
