// TForm1 on the Win32 API: the stored description as code, the keyboard interface and the
// click.
#include "fXOLRC.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "callback_guard.h"
#include "code_page_edit.h"
#include "dpi.h"
#include "file_layer.h"
#include "form_control_ids.h"
#include "form_design.h"
#include "private_messages.h"
#include "run_template.h"
#include "win32_text.h"
#include "window_class.h"

namespace xolrc::win32 {
namespace {

SaveDialog saveDialogFromDesign(const design::SaveDialogSettings& settings) {
    // The filter's single entry is a description without a pattern part: the text, its
    // zero, and the zero that ends the list (added by c_str()).
    std::wstring filter = wideFromUtf8Lenient(settings.filter);
    filter.push_back(L'\0');
    DWORD options = 0;
    if (settings.hideReadOnly) {
        options |= OFN_HIDEREADONLY;
    }
    if (settings.enableSizing) {
        options |= OFN_ENABLESIZING;
    }
    if (settings.confirmOverwrite) {
        options |= OFN_OVERWRITEPROMPT;
    }
    return SaveDialog{wideFromUtf8Lenient(settings.defaultExtension), std::move(filter), options};
}

HFONT createFont(int height, const wchar_t* face) {
    return ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, face);
}

// Whether the font GDI maps to is made of bitmaps (neither TrueType nor vector).
bool isRasterFont(HFONT font) {
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(screen, font);
    TEXTMETRICW metrics{};
    const bool known = ::GetTextMetricsW(screen, &metrics) != 0;
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
    return known && (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0;
}

// The designed font at dpi. A bitmap face ("MS Sans Serif" is one) does not scale: GDI
// multiplies its bitmaps by whole numbers, which blurs and spaces the letters. Scaled, it is
// replaced by its outline version, which Windows has had since 2000.
UniqueFont designedFont(const design::Font& designed, int dpi) {
    const std::wstring face = wideFromUtf8Lenient(designed.face);
    const int height = scaledForDpi(designed.height, dpi);
    HFONT font = createFont(height, face.c_str());
    if (font != nullptr && dpi != kDesignDpi && isRasterFont(font)) {
        ::DeleteObject(font);
        font = createFont(height, L"Microsoft Sans Serif");
    }
    if (font == nullptr) {
        throw std::runtime_error("cannot create the window's font");
    }
    return UniqueFont(font);
}

// The window class and styles that make a component of the given kind.
struct ControlKind {
    const wchar_t* windowClass;
    DWORD style;
    DWORD extendedStyle;
};

ControlKind controlKind(design::Kind kind) {
    switch (kind) {
        case design::Kind::label:
            return {L"STATIC", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, 0};
        case design::Kind::singleLineEdit:
            return {L"EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                    WS_EX_CLIENTEDGE};
        case design::Kind::pushButton:
            return {L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0};
        default:
            throw std::logic_error("a component that is not visible has no control");
    }
}

// Created at its designed place; TForm1::applyDesign places it for the window's dpi.
HWND createControl(HWND parent, HINSTANCE instance, const design::Component& designed, int id) {
    const ControlKind kind = controlKind(designed.kind);
    const design::Rect& rect = designed.rect;
    const HWND control = ::CreateWindowExW(
        kind.extendedStyle, kind.windowClass, wideFromUtf8Lenient(designed.caption).c_str(),
        kind.style, rect.left, rect.top, rect.width, rect.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (control == nullptr) {
        throw std::runtime_error("cannot create a control of the main window");
    }
    if (designed.maxLength > 0) {
        // Holds for typing and pasting alike.
        ::SendMessageW(control, EM_SETLIMITTEXT, static_cast<WPARAM>(designed.maxLength), 0);
    }
    return control;
}

design::Rect scaledRect(const design::Rect& rect, int dpi) {
    return {scaledForDpi(rect.left, dpi), scaledForDpi(rect.top, dpi),
            scaledForDpi(rect.width, dpi), scaledForDpi(rect.height, dpi)};
}

// The size of the label's text in its font; a label grows to it, as the designer's labels
// size themselves to their text (the designed size is that size in the designed face).
SIZE textSizeOf(HWND label, HFONT font) {
    wchar_t text[128] = {};  // the labels' captions are short
    const int length = ::GetWindowTextW(label, text, 128);
    const HDC dc = ::GetDC(label);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    RECT extent{0, 0, 0, 0};
    ::DrawTextW(dc, text, length, &extent, DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_SINGLELINE);
    ::SelectObject(dc, previous);
    ::ReleaseDC(label, dc);
    return {extent.right - extent.left, extent.bottom - extent.top};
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
      SaveDialog1(saveDialogFromDesign(design::kSaveDialog1)),
      application_(application),
      clickFlow_(eData1, platformFileSystem()) {
    registerWindowClass({kMainWindowClass, forwardToOwner<TForm1>, application.instance(),
                         application.icon(), application.smallIcon(),
                         reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1))});
    const design::Rect& frame = design::kForm1.frame;
    const HWND window = ::CreateWindowExW(
        0, kMainWindowClass, wideFromUtf8Lenient(design::kForm1.caption).c_str(),
        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, frame.left, frame.top, frame.width, frame.height,
        application.handle(), nullptr, application.instance(), this);
    if (window == nullptr) {
        throw std::runtime_error("cannot create the main window");
    }
    window_.adopt(window);
    createComponents();
    const int dpi = dpiForWindow(window);
    applyDesign(dpi);
    if (dpi != kDesignDpi) {
        const design::Rect scaled = scaledRect(frame, dpi);
        ::SetWindowPos(window, nullptr, scaled.left, scaled.top, scaled.width, scaled.height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    widenForGrownLabels();
}

// Each label is created just before the control it names, so the name screen readers derive
// for a field (that of the label before it) is its own label's; the heading comes first. The
// creation order of the controls that take the focus stays the stored order, which is the
// tab order.
std::array<TForm1::PlacedComponent, 6> TForm1::componentsInCreationOrder() {
    return {{{design::Label1, Label1, kLabel1Id},
             {design::lblProgram, lblProgram, kLblProgramId},
             {design::edtProgram, edtProgram, kEdtProgramId},
             {design::lblCmdLine, lblCmdLine, kLblCmdLineId},
             {design::edtCmdLine, edtCmdLine, kEdtCmdLineId},
             {design::btnCreatePgm, btnCreatePgm, kBtnCreatePgmId}}};
}

void TForm1::createComponents() {
    const HWND window = handle();
    const HINSTANCE instance = application_.instance();
    for (const PlacedComponent& component : componentsInCreationOrder()) {
        component.control.handle = createControl(window, instance, component.design, component.id);
    }
    for (const HWND edit : {edtProgram.handle, edtCmdLine.handle}) {
        if (!acceptOnlyAnsiCodePage(edit)) {
            throw std::runtime_error("cannot subclass a field of the main window");
        }
    }
    lastFocus_ = edtProgram.handle;
}

// Every designed position, size and font height scaled by dpi/96; labels then grow to their
// text where the face is wider than the designed one.
void TForm1::applyDesign(int dpi) {
    UniqueFont formFont = designedFont(design::kForm1.font, dpi);
    UniqueFont label1Font = designedFont(design::Label1.ownFont.value_or(design::kForm1.font), dpi);
    for (const PlacedComponent& component : componentsInCreationOrder()) {
        const HWND control = component.control.handle;
        const HFONT font = component.design.ownFont ? label1Font.get() : formFont.get();
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        design::Rect place = scaledRect(component.design.rect, dpi);
        if (component.design.kind == design::Kind::label) {
            const SIZE text = textSizeOf(control, font);
            place.width = std::max(place.width, static_cast<int>(text.cx));
            place.height = std::max(place.height, static_cast<int>(text.cy));
        }
        ::SetWindowPos(control, nullptr, place.left, place.top, place.width, place.height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The controls hold the new fonts now; the old ones go.
    formFont_ = std::move(formFont);
    label1Font_ = std::move(label1Font);
    dpi_ = dpi;
    ::InvalidateRect(handle(), nullptr, TRUE);
}

// A label that has grown past its designed right edge would be cut at the window's edge, or
// come closer to it than designed: the window is widened by as much, once, so the design's
// right margin stays. With the designed face nothing grows and the window keeps its size.
void TForm1::widenForGrownLabels() {
    const HWND window = handle();
    int grownRight = 0;
    int designedRight = 0;
    for (const PlacedComponent& component : componentsInCreationOrder()) {
        if (component.design.kind != design::Kind::label) {
            continue;
        }
        RECT frame{};
        ::GetWindowRect(component.control.handle, &frame);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&frame), 2);
        grownRight = std::max(grownRight, static_cast<int>(frame.right));
        const design::Rect& rect = component.design.rect;
        designedRight = std::max(designedRight, scaledForDpi(rect.left + rect.width, dpi_));
    }
    const int growth = std::max(grownRight - designedRight, 0);
    if (growth == widenedBy_) {
        return;
    }
    RECT outer{};
    ::GetWindowRect(window, &outer);
    ::SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + growth - widenedBy_,
                   outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    widenedBy_ = growth;
}

// Moved onto a monitor of another dpi: laid out for it, at the place and size Windows offers.
void TForm1::followDpiChange(int dpi, const RECT& suggested) {
    // The suggested size holds the widening made for the old dpi, scaled; it is made anew.
    const int oldDpi = dpi_;
    widenedBy_ = ::MulDiv(widenedBy_, dpi, oldDpi);
    applyDesign(dpi);
    ::SetWindowPos(handle(), nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    widenForGrownLabels();
}

// A refusal tip points at its field; once the window moves or is left it would point at
// nothing.
void TForm1::hideRefusalTips() {
    for (const HWND edit : {edtProgram.handle, edtCmdLine.handle}) {
        if (edit != nullptr) {
            ::SendMessageW(edit, EM_HIDEBALLOONTIP, 0, 0);
        }
    }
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
        case WM_MOVE:
        case WM_SIZE:
        // A click anywhere in the window puts a refusal tip away (a click in a field or on
        // the button comes as WM_PARENTNOTIFY), and goes on to where it was meant.
        case WM_PARENTNOTIFY:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            hideRefusalTips();
            return ::DefWindowProcW(window, message, wParam, lParam);
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                hideRefusalTips();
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
        case kDpiChangedMessage:
            followDpiChange(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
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
