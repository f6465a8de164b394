// Control identifiers of the main window's components. None is IDOK (1) or IDCANCEL (2): the
// dialog manager sends those for Enter and Esc in a field, and they must press nothing.
#pragma once

namespace xolrc::win32 {

enum FormControlId : int {
    kLblProgramId = 101,
    kLblCmdLineId = 102,
    kLabel1Id = 103,
    kEdtProgramId = 104,
    kEdtCmdLineId = 105,
    kBtnCreatePgmId = 106,
};

// Window class names of the application window and the main window.
inline constexpr const wchar_t* kApplicationWindowClass = L"TApplication";
inline constexpr const wchar_t* kMainWindowClass = L"TForm1";

}  // namespace xolrc::win32
