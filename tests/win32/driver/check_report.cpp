// Printing the driver's checks.
#include "check_report.h"

#include <windows.h>

#include <cstdio>

namespace xolrc::driver {

std::string utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          length, nullptr, nullptr);
    return bytes;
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
