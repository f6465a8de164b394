// Entry of XOLRC.exe: the application object with its title, then Form1 and the message loop.
#include <windows.h>

#include <commctrl.h>

#include <exception>

#include "application_window.h"
#include "fXOLRC.h"
#include "win32_text.h"
#include "xolrc_version.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    try {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
        xolrc::win32::ApplicationWindow application(instance);
        return xolrc::win32::runForm1(application, showCommand);
    } catch (const std::exception& error) {
        ::MessageBoxW(nullptr, xolrc::win32::wideFromUtf8Lenient(error.what()).c_str(),
                      L"" XOLRC_APPLICATION_TITLE, MB_ICONERROR | MB_OK);
    } catch (...) {
        ::MessageBoxW(nullptr, L"Unexpected error", L"" XOLRC_APPLICATION_TITLE,
                      MB_ICONERROR | MB_OK);
    }
    return 1;
}
