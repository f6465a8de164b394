// Wildcards matched with FindFirstFileW.
#include "windows_wildcards.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "win32_text.h"

namespace xolrc::cli {

std::vector<std::string> matchedWildcards(const std::string& utf8Name) {
    const std::size_t folderEnd = utf8Name.find_last_of("\\/:");
    const std::size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    if (utf8Name.find_first_of("*?", nameStart) == std::string::npos) {
        return {utf8Name};
    }
    const std::optional<std::wstring> pattern = win32::wideFromUtf8(utf8Name);
    WIN32_FIND_DATAW found;
    const HANDLE search =
        pattern ? ::FindFirstFileW(pattern->c_str(), &found) : INVALID_HANDLE_VALUE;
    if (search == INVALID_HANDLE_VALUE) {
        return {utf8Name};
    }
    std::vector<std::string> names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            if (std::optional<std::string> name = win32::utf8FromWide(found.cFileName)) {
                names.push_back(utf8Name.substr(0, nameStart) + *name);
            }
        }
    } while (::FindNextFileW(search, &found) != 0);
    ::FindClose(search);
    if (names.empty()) {
        return {utf8Name};
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace xolrc::cli
