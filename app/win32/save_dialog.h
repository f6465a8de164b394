// SaveDialog1's kind: the system's save-file dialog with a default extension and a filter,
// moved on opening onto the main window's monitor. Its library (comdlg32, which brings the
// shell, OLE and the print spooler with it) is loaded at the first dialog, not at start.
#pragma once

#include <windows.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "form_design.h"

namespace xolrc::win32 {

// The size of the dialog's name buffer, the terminating zero included.
inline constexpr std::size_t kSaveDialogNameCapacity = design::kSaveDialog1.nameCapacity;

// The dialog could not be shown, or could not give the chosen name back; what() says why,
// in the system's words where it has them.
class SaveDialogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveDialog {
public:
    // Extension a name typed without one gets, without the dot.
    std::wstring defaultExtension;
    // Description/pattern pairs, each text closed by a zero, the list by a second zero.
    std::wstring filter;
    // OPENFILENAME flags besides the ones the placement hook needs.
    DWORD options = 0;
    // The name buffer's size, the terminating zero included. A name confirmed in the dialog
    // that would not fit it, folder and default extension included, is refused there: the
    // dialog says so and stays open.
    std::size_t nameCapacity = kSaveDialogNameCapacity;

    // Shows the dialog modally over owner, its name field holding initialPath (UTF-8,
    // empty the first time). The chosen path as UTF-8, or nullopt when it was cancelled.
    // Throws SaveDialogError when the system could not show it or give the name back.
    std::optional<std::string> execute(HWND owner, const std::string& initialPath) const;
};

// The first characters of a path that fit a name buffer of that capacity, never half of a
// surrogate pair.
std::wstring fitNameBuffer(std::wstring path, std::size_t capacity = kSaveDialogNameCapacity);

// The most characters the dialog may give back for a typed name, without the zero: the
// typed text in the dialog's folder (a relative name, or one from the folder's root) with
// the default extension added when its last part has none. Counted as typed, before the
// dialog takes out quotes, "." or "..", so never less than the dialog's own count.
std::size_t confirmedNameLength(std::wstring_view typed, std::wstring_view folder,
                                std::wstring_view defaultExtension);

// The text a name too long for the buffer is refused with: the system's own words.
std::string nameTooLongText();

}  // namespace xolrc::win32
