// TForm1 on the Win32 API: the stored description as code, the keyboard interface and the
// click.
#include "fXOLRC.h"

#include <commdlg.h>

#include <stdexcept>

#include "callback_guard.h"
#include "code_page_edit.h"
#include "file_layer.h"
#include "form_click_flow_ui.h"
#include "form_control_ids.h"
#include "private_messages.h"
#include "run_template.h"
#include "window_class.h"
#include "xolrc_version.h"

namespace xolrc::win32 {
namespace {

constexpr int kFormLeft = 207;
constexpr int kFormTop = 114;
constexpr int kFormWidth = 498;
constexpr int kFormHeight = 216;

// The filter's single entry, "*.RUN", is a description without a pattern part: the text,
// its zero, and the zero that ends the list (added by c_str()).
std::wstring runFilter() {
    return std::wstring(L"*.RUN\0", 6);
}

UniqueFont designedFont(int height) {
    const HFONT font = ::CreateFontW(
        height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    if (font == nullptr) {
        throw std::runtime_error("cannot create the window's font");
    }
    return UniqueFont(font);
}

struct ControlDesign {
    const wchar_t* windowClass;
    const wchar_t* text;
    DWORD style;
    DWORD extendedStyle;
    int id;
    int left;
    int top;
    int width;
    int height;
};

constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;

HWND createControl(HWND parent, HINSTANCE instance, const ControlDesign& design, HFONT font) {
    const HWND control = ::CreateWindowExW(
        design.extendedStyle, design.windowClass, design.text, design.style, design.left,
        design.top, design.width, design.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(design.id)), instance, nullptr);
    if (control == nullptr) {
        throw std::runtime_error("cannot create a control of the main window");
    }
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void setButtonType(HWND button, DWORD type) {
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(button, GWL_STYLE));
    ::SendMessageW(button, BM_SETSTYLE, (style & 0xFFFF & ~static_cast<DWORD>(BS_TYPEMASK)) | type,
                   TRUE);
}

bool canTakeFocus(HWND window, HWND control) {
    return control != nullptr && ::IsWindow(control) && ::IsChild(window, control) &&
           ::IsWindowVisible(control) && ::IsWindowEnabled(control);
}

}  // namespace

TForm1::TForm1(ApplicationWindow& application) : TForm1(application, runTemplate()) {}

TForm1::TForm1(ApplicationWindow& application, std::span<const std::uint8_t> runTemplate)
    : eData1(runTemplate),
      SaveDialog1{L"RUN", runFilter(), OFN_HIDEREADONLY | OFN_ENABLESIZING},
      application_(application),
      formFont_(designedFont(-11)),
      label1Font_(designedFont(-21)),
      clickFlow_(eData1.data(), platformFileSystem()) {
    registerWindowClass({kMainWindowClass, forwardToOwner<TForm1>, application.instance(),
                         application.icon(), application.smallIcon(),
                         reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1))});
    const HWND window =
        ::CreateWindowExW(0, kMainWindowClass, L"" XOLRC_APPLICATION_TITLE " - by Yastrel",
                          WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, kFormLeft, kFormTop, kFormWidth,
                          kFormHeight, application.handle(), nullptr, application.instance(), this);
    if (window == nullptr) {
        throw std::runtime_error("cannot create the main window");
    }
    window_.adopt(window);
    createComponents();
}

// In the order of the stored description; the creation order is the tab order.
void TForm1::createComponents() {
    const HWND window = handle();
    const HINSTANCE instance = application_.instance();
    const HFONT font = formFont_.get();
    lblProgram.handle =
        createControl(window, instance,
                      {L"STATIC", L"Program", kLabelStyle, 0, kLblProgramId, 29, 63, 39, 13}, font);
    lblCmdLine.handle = createControl(
        window, instance,
        {L"STATIC", L"Command Line", kLabelStyle, 0, kLblCmdLineId, 29, 99, 70, 13}, font);
    Label1.handle = createControl(window, instance,
                                  {L"STATIC", L"Create a VEQ program to run a  NON-XOL program",
                                   kLabelStyle, 0, kLabel1Id, 29, 13, 429, 24},
                                  label1Font_.get());
    edtProgram.handle = createControl(
        window, instance,
        {L"EDIT", L"", kEditStyle, WS_EX_CLIENTEDGE, kEdtProgramId, 108, 59, 324, 21}, font);
    edtCmdLine.handle = createControl(
        window, instance,
        {L"EDIT", L"", kEditStyle, WS_EX_CLIENTEDGE, kEdtCmdLineId, 108, 95, 324, 21}, font);
    btnCreatePgm.handle = createControl(
        window, instance,
        {L"BUTTON", L"Create VEQ Program", kButtonStyle, 0, kBtnCreatePgmId, 294, 133, 136, 25},
        font);

    // The limits are the placeholders' widths; they hold for typing and pasting alike.
    ::SendMessageW(edtProgram.handle, EM_SETLIMITTEXT, kProgramWidth, 0);
    ::SendMessageW(edtCmdLine.handle, EM_SETLIMITTEXT, kCmdLineWidth, 0);
    for (const HWND edit : {edtProgram.handle, edtCmdLine.handle}) {
        if (!acceptOnlyAnsiCodePage(edit)) {
            throw std::runtime_error("cannot subclass a field of the main window");
        }
    }
    lastFocus_ = edtProgram.handle;
}

void TForm1::btnCreatePgmClick() {
    FormClickFlowUi ui(*this);
    clickFlow_.run(ui);
}

void TForm1::restoreFocus() {
    const HWND window = handle();
    ::SetFocus(canTakeFocus(window, lastFocus_) ? lastFocus_ : edtProgram.handle);
}

LRESULT TForm1::handleCommand(WPARAM wParam, LPARAM lParam) {
    const auto control = reinterpret_cast<HWND>(lParam);
    const WORD code = HIWORD(wParam);
    if (control == nullptr) {
        // IDOK and IDCANCEL from the dialog manager, for Enter and Esc. Enter presses the
        // button only while it has the focus; in a field, neither key presses anything.
        if (LOWORD(wParam) == IDOK && ::GetFocus() == btnCreatePgm.handle) {
            btnCreatePgmClick();
        }
        return 0;
    }
    if (control == btnCreatePgm.handle) {
        switch (code) {
            case BN_CLICKED:
                btnCreatePgmClick();
                break;
            case BN_SETFOCUS:
                // While focused the button is the default one, so Enter presses it; only then.
                lastFocus_ = control;
                setButtonType(control, BS_DEFPUSHBUTTON);
                ::PostMessageW(handle(), kMarkFocusedButtonDefault, 0, 0);
                break;
            case BN_KILLFOCUS:
                setButtonType(control, BS_PUSHBUTTON);
                break;
            default:
                break;
        }
    } else if (code == EN_SETFOCUS) {
        // Entering a field from another control by keyboard selects its text (the dialog
        // manager does so for Tab as well); a click only places the caret, and a field that
        // gets the focus back on reactivation keeps its selection.
        if (control != lastFocus_ && (::GetKeyState(VK_LBUTTON) & 0x8000) == 0) {
            ::SendMessageW(control, EM_SETSEL, 0, -1);
        }
        lastFocus_ = control;
    }
    return 0;
}

LRESULT TForm1::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            return handleCommand(wParam, lParam);
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = ::GetFocus();
                if (focus != nullptr && ::IsChild(window, focus)) {
                    lastFocus_ = focus;
                }
            } else if (HIWORD(wParam) == 0) {
                restoreFocus();
            }
            return 0;
        case WM_SETFOCUS:
            restoreFocus();
            return 0;
        case kMarkFocusedButtonDefault:
            if (::GetFocus() == btnCreatePgm.handle) {
                setButtonType(btnCreatePgm.handle, BS_DEFPUSHBUTTON);
            }
            return 0;
        case WM_SYSCOMMAND:
            // Minimising is the application's: its window carries the taskbar button.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                application_.minimize();
                return 0;
            }
            return ::DefWindowProcW(window, message, wParam, lParam);
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            window_.forget();
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

int runForm1(ApplicationWindow& application, int showCommand) {
    TForm1 Form1(application);
    application.setMainWindow(Form1.handle());
    application.showMainWindow(showCommand);
    const int exitCode = application.run();
    application.setMainWindow(nullptr);
    return exitCode;
}

}  // namespace xolrc::win32
