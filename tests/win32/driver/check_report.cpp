// Printing the driver's checks.
#include "check_report.h"

#include <windows.h>

#include <cstdio>

#include "win32_text.h"

namespace xolrc::driver {

std::string utf8(const std::wstring& text) {
    return win32::utf8FromWideLenient(text);
}

std::string CheckReport::shown(const std::wstring& text) {
    return shown(utf8(text));
}

bool CheckReport::check(bool passed, const std::string& name, const std::string& detail) {
    ++checks_;
    if (!passed) {
        ++failures_;
    }
    std::printf("%s %s%s%s\n", passed ? "ok  " : "FAIL", name.c_str(), detail.empty() ? "" : ": ",
                detail.c_str());
    std::fflush(stdout);
    return passed;
}

void CheckReport::note(const std::string& text) {
    std::printf("# %s\n", text.c_str());
    std::fflush(stdout);
}

}  // namespace xolrc::driver
