// A file name as xolrc-cli prints it, for the plain names the tests use: a backslash is
// doubled only before another backslash or before x and two hex digits (a Windows path
// such as C:\\Temp\\x1.RUN has one), the rest as it is.
#pragma once

#include <cctype>
#include <string>

namespace xolrc::cli::test {

inline std::string shownName(const std::string& name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        shown += name[i];
        const auto hex = [&](std::size_t at) {
            return at < name.size() && std::isxdigit(static_cast<unsigned char>(name[at]));
        };
        if (name[i] == '\\' && i + 1 < name.size() &&
            (name[i + 1] == '\\' || (name[i + 1] == 'x' && hex(i + 2) && hex(i + 3)))) {
            shown += '\\';
        }
    }
    return shown;
}

}  // namespace xolrc::cli::test
