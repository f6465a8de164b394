// A file name as xolrc-cli prints it: every backslash doubled (a Windows path has them),
// the rest as it is for the plain names the tests use.
#pragma once

#include <string>

namespace xolrc::cli::test {

inline std::string shownName(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        shown += c;
        if (c == '\\') {
            shown += '\\';
        }
    }
    return shown;
}

}  // namespace xolrc::cli::test
