// SaveDialog1's kind: the system's save-file dialog with a default extension and a filter,
// moved on opening onto the main window's monitor.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "form_design.h"

namespace xolrc::win32 {

class SaveDialog {
public:
    // Extension a name typed without one gets, without the dot.
    std::wstring defaultExtension;
    // Description/pattern pairs, each text closed by a zero, the list by a second zero.
    std::wstring filter;
    // OPENFILENAME flags besides the ones the placement hook needs.
    DWORD options = 0;

    // Shows the dialog modally over owner, its name field holding initialPath (UTF-8,
    // empty the first time). The chosen path as UTF-8, or nullopt when it was cancelled or
    // could not be shown.
    std::optional<std::string> execute(HWND owner, const std::string& initialPath) const;
};

// The size of the dialog's name buffer, the terminating zero included.
inline constexpr std::size_t kSaveDialogNameCapacity = design::kSaveDialog1.nameCapacity;

// The first characters of a path that fit the name buffer, never half of a surrogate pair.
std::wstring fitNameBuffer(std::wstring path);

}  // namespace xolrc::win32
