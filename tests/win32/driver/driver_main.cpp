// Works XOLRC.exe from another process as a user would: types into the fields, tabs, presses
// the button, answers the real save dialog and the error box, minimises and restores, and
// checks the captions, the layout and the files written. The exit code is the verdict.
// With --pose it only shows the window with sample texts, for the screenshot.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "check_report.h"
#include "form_control_ids.h"
#include "run_generator.h"
#include "run_template.h"
#include "run_template_layout.h"
#include "tool_process.h"
#include "window_probe.h"

namespace xolrc::driver {
namespace {

constexpr int kSkipped = 77;           // ctest's SKIP_RETURN_CODE for this test
constexpr int kFileNameField = 0x47C;  // the save dialog's name box (a ComboBoxEx32)
constexpr int kFileTypeField = 0x470;  // its type box

using Bytes = std::vector<std::uint8_t>;

// A folder of the driver's own under the temporary folder, removed afterwards.
class WorkFolder {
public:
    WorkFolder() {
        wchar_t base[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, base);
        path_ = std::filesystem::path(base) /
                (L"xolrc-driver-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                 std::to_wstring(::GetTickCount64()));
        std::filesystem::create_directories(path_);
    }
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::vector<std::wstring> entries() const {
        std::vector<std::wstring> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().wstring());
        }
        return names;
    }

private:
    std::filesystem::path path_;
};

// A window of the driver's own: the clipboard's owner, and something else to activate.
class DriverWindow {
public:
    DriverWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"XolrcDriverWindow";
        ::RegisterClassW(&windowClass);
        window_ =
            ::CreateWindowExW(0, L"XolrcDriverWindow", L"driver", WS_OVERLAPPEDWINDOW, 600, 500,
                              200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    }
    ~DriverWindow() { ::DestroyWindow(window_); }
    DriverWindow(const DriverWindow&) = delete;
    DriverWindow& operator=(const DriverWindow&) = delete;

    HWND handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

std::string ansi(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int length = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          length, nullptr, nullptr);
    return bytes;
}

bool ansiHolds(wchar_t character) {
    BOOL usedDefault = FALSE;
    char bytes[4] = {};
    const int count = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &character, 1, bytes,
                                            sizeof bytes, nullptr, &usedDefault);
    return count == 1 && !usedDefault;
}

// A non-ASCII letter the ANSI code page holds and one it does not.
wchar_t heldLetter() {
    for (const wchar_t c : std::wstring(L"\u00e9\u0436\u03b1\u00fc")) {
        if (ansiHolds(c)) {
            return c;
        }
    }
    return L'e';
}
wchar_t refusedLetter() {
    for (const wchar_t c : std::wstring(L"\u0416\u4e2d\u2603")) {
        if (!ansiHolds(c)) {
            return c;
        }
    }
    return 0;
}

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The run program the tool must write for these two field texts.
Bytes expectedRunProgram(const std::string& program, const std::string& cmdLine) {
    const auto bytes = runTemplate();
    Bytes expected(bytes.begin(), bytes.end());
    const std::string programField = fixedWidthValue(program, kProgramWidth);
    const std::string cmdLineField = fixedWidthValue(cmdLine, kCmdLineWidth);
    std::copy(programField.begin(), programField.end(),
              expected.begin() + layout::kProgramPlaceholderOffset);
    std::copy(cmdLineField.begin(), cmdLineField.end(),
              expected.begin() + layout::kCmdLinePlaceholderOffset);
    return expected;
}

std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// The controls of the main window, found by their identifiers.
struct Form {
    HWND window;
    HWND edtProgram;
    HWND edtCmdLine;
    HWND lblProgram;
    HWND lblCmdLine;
    HWND btnCreatePgm;
    HWND label1;
};

Form formOf(const ToolProcess& tool) {
    const HWND w = tool.mainWindow();
    return {w,
            ::GetDlgItem(w, win32::kEdtProgramId),
            ::GetDlgItem(w, win32::kEdtCmdLineId),
            ::GetDlgItem(w, win32::kLblProgramId),
            ::GetDlgItem(w, win32::kLblCmdLineId),
            ::GetDlgItem(w, win32::kBtnCreatePgmId),
            ::GetDlgItem(w, win32::kLabel1Id)};
}

class Session {
public:
    Session(CheckReport& report, const ToolProcess& tool, const WorkFolder& folder,
            const DriverWindow& driverWindow)
        : report_(report),
          tool_(tool),
          form_(formOf(tool)),
          folder_(folder),
          driverWindow_(driverWindow) {}

    void checkWindows();
    void checkLayout();
    void checkFields();
    void checkEnterAndEscInAField();
    void checkSavingThroughTheDialog();
    void checkCancelledDialog();
    void checkErrorBoxes();
    void checkMinimizeAndRestore();
    void checkFocusOnReactivation();
    void checkClosing();

private:
    HWND focus() const { return focusOf(tool_.threadId()); }
    bool focusBecomes(HWND window) {
        return waitUntil([&] { return focus() == window; });
    }
    // The focused control's identifier, for reports.
    std::string focusName() const {
        const HWND focused = focus();
        const HWND active = activeOf(tool_.threadId());
        const HWND foreground = ::GetForegroundWindow();
        DWORD foregroundProcess = 0;
        ::GetWindowThreadProcessId(foreground, &foregroundProcess);
        return (focused == nullptr ? std::string("no focus")
                                   : "focus on " + utf8(classOf(focused)) + " " +
                                         std::to_string(::GetDlgCtrlID(focused))) +
               ", active " + (active == nullptr ? std::string("none") : utf8(classOf(active))) +
               ", foreground " +
               (foreground == nullptr ? std::string("none") : utf8(classOf(foreground))) +
               (foregroundProcess == tool_.processId() ? " of the tool" : " of another process");
    }
    bool textBecomes(HWND window, const std::wstring& text) {
        return waitUntil([&] { return textOf(window) == text; });
    }
    // Types a sentinel and waits for it: everything typed before it has been handled.
    bool settle(HWND edit);
    // The open save dialog, or nullptr.
    HWND saveDialog() const { return dialogOwnedBy(tool_.processId(), form_.window); }
    HWND errorBox() const { return dialogOwnedBy(tool_.processId(), tool_.applicationWindow()); }
    // Opens the save dialog by pressing key on the focused button; arriveByTab moves the
    // focus away and back to it with Tab first.
    HWND openSaveDialog(WORD key, const std::string& name, bool arriveByTab = false);
    // Types a name into the open dialog and confirms it; false when the dialog stays.
    bool answerSaveDialog(HWND dialog, const std::wstring& name);
    bool noNewWindowAppears();

    CheckReport& report_;
    const ToolProcess& tool_;
    Form form_;
    const WorkFolder& folder_;
    const DriverWindow& driverWindow_;
    std::wstring programText_;
    std::wstring cmdLineText_;
    std::wstring lastSavedPath_;
};

void Session::checkWindows() {
    const HWND main = form_.window;
    const HWND application = tool_.applicationWindow();
    report_.check(waitUntil([&] { return ::IsWindowVisible(main) != 0; }), "main window shown");
    report_.equal(textOf(main), L"XOL Run Create - by Yastrel", "main window caption");
    report_.equal(classOf(application), L"TApplication", "main window owned by the application");
    report_.equal(textOf(application), L"XOL Run Create", "application window caption");
    report_.check(::GetWindow(application, GW_OWNER) == nullptr, "application window unowned");
    report_.check(::IsWindowVisible(application) != 0, "application window visible (taskbar)");
    const RECT appFrame = frameOf(application);
    report_.check(appFrame.right == appFrame.left && appFrame.bottom == appFrame.top,
                  "application window has no size", rectText(appFrame));
    report_.check((extendedStyleOf(application) & WS_EX_APPWINDOW) != 0 &&
                      (extendedStyleOf(application) & WS_EX_TOOLWINDOW) == 0,
                  "application window has a taskbar button");
    report_.check((extendedStyleOf(main) & WS_EX_APPWINDOW) == 0,
                  "main window has no taskbar button of its own");
    // Wine's taskbar shows the one button: the application window's, with its title.
    std::vector<TaskbarButton> buttons;
    report_.check(
        waitUntil([&] { return !(buttons = taskbarButtonsOf(tool_.processId())).empty(); }),
        "the tool has a taskbar button");
    report_.equal(buttons.size(), std::size_t{1}, "the tool has one taskbar button");
    if (!buttons.empty()) {
        report_.check(buttons.front().window == application,
                      "the taskbar button stands for the application window");
        report_.equal(textOf(buttons.front().window), L"XOL Run Create",
                      "the taskbar button shows the application title");
    }
    const DWORD style = styleOf(main);
    report_.check((style & WS_THICKFRAME) && (style & WS_SYSMENU) && (style & WS_MINIMIZEBOX) &&
                      (style & WS_MAXIMIZEBOX),
                  "main window sizeable with system menu, minimise and maximise");
    report_.check(waitUntil([&] { return activeOf(tool_.threadId()) == main; }),
                  "main window active");
    report_.check(focusBecomes(form_.edtProgram), "focus starts in edtProgram");
}

void Session::checkLayout() {
    const RECT frame = frameOf(form_.window);
    report_.equal(rectText(frame), std::string("207,114 498x216"), "main window place and size");
    struct Designed {
        const char* name;
        HWND control;
        RECT place;  // left, top, width, height
        const wchar_t* text;
    };
    const Designed designed[] = {
        {"lblProgram", form_.lblProgram, {29, 63, 39, 13}, L"Program"},
        {"lblCmdLine", form_.lblCmdLine, {29, 99, 70, 13}, L"Command Line"},
        {"Label1",
         form_.label1,
         {29, 13, 429, 24},
         L"Create a VEQ program to run a  NON-XOL program"},
        {"edtProgram", form_.edtProgram, {108, 59, 324, 21}, L""},
        {"edtCmdLine", form_.edtCmdLine, {108, 95, 324, 21}, L""},
        {"btnCreatePgm", form_.btnCreatePgm, {294, 133, 136, 25}, L"Create VEQ Program"},
    };
    for (const Designed& control : designed) {
        const std::string name = control.name;
        if (!report_.check(control.control != nullptr, name + " exists")) {
            continue;
        }
        const RECT place = placeInParent(control.control);
        const RECT& want = control.place;
        report_.equal(
            rectText(place),
            rectText({want.left, want.top, want.left + want.right, want.top + want.bottom}),
            name + " place and size");
        report_.equal(textOf(control.control), control.text, name + " text");
    }
    for (const HWND edit : {form_.edtProgram, form_.edtCmdLine}) {
        const DWORD style = styleOf(edit);
        report_.check((style & ES_AUTOHSCROLL) && (style & WS_TABSTOP) && !(style & ES_MULTILINE),
                      "field scrolls sideways and is a tab stop");
    }
    report_.check((styleOf(form_.btnCreatePgm) & WS_TABSTOP) != 0, "button is a tab stop");
    const int buttonId = ::GetDlgCtrlID(form_.btnCreatePgm);
    report_.check(buttonId != IDOK && buttonId != IDCANCEL, "button is not IDOK or IDCANCEL");
}

bool Session::settle(HWND edit) {
    const std::wstring before = textOf(edit);
    pressKey(VK_END);
    typeText(L"~");
    const bool arrived = waitUntil([&] { return textOf(edit) == before + L"~"; });
    pressKey(VK_BACK);
    return arrived && textBecomes(edit, before);
}

void Session::checkFields() {
    const HWND program = form_.edtProgram;
    const HWND cmdLine = form_.edtCmdLine;
    typeText(std::wstring(41, L'x'));
    report_.check(waitUntil([&] { return textOf(program).size() == 40; }), "40 letters typed");
    pause(200);
    report_.equal(textOf(program), std::wstring(40, L'x'), "the 41st letter is refused");

    pressKey(VK_TAB);
    report_.check(focusBecomes(cmdLine), "Tab moves to edtCmdLine");
    const wchar_t refused = refusedLetter();
    if (setClipboardText(driverWindow_.handle(), L"cmd" + std::wstring(1, refused))) {
        ::SendMessageW(cmdLine, WM_PASTE, 0, 0);
        report_.equal(textOf(cmdLine), L"", "a paste the code page cannot hold is refused");
    }
    if (setClipboardText(driverWindow_.handle(), std::wstring(85, L'q'))) {
        ::SendMessageW(cmdLine, WM_PASTE, 0, 0);
        report_.equal(textOf(cmdLine), std::wstring(80, L'q'), "a paste is cut at 80");
    }

    pressKey(VK_TAB, true);
    report_.check(focusBecomes(program), "Shift+Tab moves back to edtProgram");
    report_.check(waitUntil([&] { return selectionOf(program) == std::pair(0, 40); }),
                  "entering edtProgram by keyboard selects its text");
    const wchar_t held = heldLetter();
    programText_ = std::wstring(L"NOTEPAD.EXE") + held;
    typeText(std::wstring(L"NOTEPAD") + refused + L".EXE" + held);
    report_.check(textBecomes(program, programText_),
                  "typing replaces the selection; a letter the code page cannot hold is refused",
                  utf8(textOf(program)));

    pressKey(VK_TAB);
    report_.check(focusBecomes(cmdLine), "Tab moves to edtCmdLine again");
    report_.check(waitUntil([&] { return selectionOf(cmdLine) == std::pair(0, 80); }),
                  "entering edtCmdLine by keyboard selects its text");
    cmdLineText_ = L"/S C:\\Temp\\a b.txt \"quoted\"";
    typeText(cmdLineText_);
    report_.check(textBecomes(cmdLine, cmdLineText_), "command line typed");

    // A click only places the caret.
    const RECT field = frameOf(program);
    clickAt({field.left + 30, (field.top + field.bottom) / 2});
    report_.check(focusBecomes(program), "a click moves the focus to edtProgram");
    pause(300);
    const auto [start, end] = selectionOf(program);
    report_.check(start == end, "a click selects nothing",
                  std::to_string(start) + ".." + std::to_string(end));

    pressKey(VK_TAB);
    pressKey(VK_TAB);
    report_.check(focusBecomes(form_.btnCreatePgm), "Tab reaches the button");
    pressKey(VK_TAB);
    report_.check(focusBecomes(program), "Tab wraps round to edtProgram");
}

bool Session::noNewWindowAppears() {
    pause(300);
    return saveDialog() == nullptr && errorBox() == nullptr &&
           visibleTopLevelWindows(tool_.processId()).size() == 2;
}

void Session::checkEnterAndEscInAField() {
    pressKey(VK_TAB);
    report_.check(focusBecomes(form_.edtCmdLine), "focus in edtCmdLine");
    for (const auto& [key, name] : {std::pair<WORD, const char*>{VK_RETURN, "Enter"},
                                    std::pair<WORD, const char*>{VK_ESCAPE, "Esc"}}) {
        pressKey(key);
        report_.check(settle(form_.edtCmdLine), std::string(name) + " in a field is handled");
        report_.check(noNewWindowAppears(), std::string(name) + " in a field opens no dialog");
        report_.check(folder_.entries().empty(), std::string(name) + " in a field writes nothing");
        report_.equal(textOf(form_.edtCmdLine), cmdLineText_,
                      std::string(name) + " in a field keeps its text");
    }
}

HWND Session::openSaveDialog(WORD key, const std::string& name, bool arriveByTab) {
    if (arriveByTab && focus() == form_.btnCreatePgm) {
        pressKey(VK_TAB);
        focusBecomes(form_.edtProgram);
    }
    for (int step = 0; step < 3 && focus() != form_.btnCreatePgm; ++step) {
        const HWND before = focus();
        pressKey(VK_TAB);
        waitUntil([&] { return focus() != before; });
    }
    report_.check(focus() == form_.btnCreatePgm, name + ": the button has the focus", focusName());
    report_.check(
        waitUntil([&] { return (styleOf(form_.btnCreatePgm) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }),
        name + ": the focused button is the default one",
        std::to_string(styleOf(form_.btnCreatePgm)) + " " + focusName());
    pressKey(key);
    HWND dialog = nullptr;
    report_.check(waitUntil([&] { return (dialog = saveDialog()) != nullptr; }, 10000),
                  name + ": the save dialog opens");
    return dialog;
}

bool Session::answerSaveDialog(HWND dialog, const std::wstring& name) {
    const HWND nameField = ::GetDlgItem(dialog, kFileNameField);
    if (nameField == nullptr) {
        return false;
    }
    ::SendMessageW(nameField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    return waitUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }, 10000);
}

void Session::checkSavingThroughTheDialog() {
    const HWND dialog = openSaveDialog(VK_SPACE, "Space on the button");
    if (dialog == nullptr) {
        return;
    }
    report_.check(!::IsWindowEnabled(form_.window), "the main window is disabled under the dialog");
    const HWND nameField = ::GetDlgItem(dialog, kFileNameField);
    report_.check(nameField != nullptr, "the dialog has a name field");
    report_.equal(textOf(nameField), L"", "the first dialog's name is empty");
    report_.equal(textOf(::GetDlgItem(dialog, kFileTypeField)), L"*.RUN",
                  "the dialog's type box shows the filter");

    // The hook places the dialog once it has its size: on the main window's monitor,
    // centred across, a third of the way down.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(form_.window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcMonitor;
    RECT frame{};
    const auto placed = [&] {
        frame = frameOf(dialog);
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        return frame.left == area.left + (area.right - area.left - width) / 2 &&
               frame.top == area.top + (area.bottom - area.top - height) / 3;
    };
    report_.check(waitUntil(placed, 3000), "the dialog is placed by the rule",
                  rectText(frame) + " on " + rectText(area));

    const std::wstring typed = (folder_.path() / L"first").wstring();
    report_.check(answerSaveDialog(dialog, typed), "the dialog takes a name without extension");
    lastSavedPath_ = typed + L".RUN";
    const std::filesystem::path written(lastSavedPath_);
    report_.check(waitUntil([&] { return std::filesystem::exists(written); }), "the name gets .RUN",
                  utf8(lastSavedPath_));
    pause(200);
    report_.check(readFile(written) == expectedRunProgram(ansi(programText_), ansi(cmdLineText_)),
                  "the run program holds the fields' texts in the ANSI code page");
    report_.check(noNewWindowAppears(), "a successful click shows no message");
    report_.check(::IsWindowEnabled(form_.window) != 0, "the main window takes input again");
    report_.check(focusBecomes(form_.btnCreatePgm), "the focus is back on the button");

    // Enter on the focused button, and a name typed with another extension keeps it.
    const HWND again = openSaveDialog(VK_RETURN, "Enter on the button", true);
    if (again == nullptr) {
        return;
    }
    const std::wstring offered = textOf(::GetDlgItem(again, kFileNameField));
    report_.check(offered == lastSavedPath_ || offered == L"first.RUN",
                  "the next dialog offers the last path", utf8(offered));
    const std::wstring other = (folder_.path() / L"second.txt").wstring();
    report_.check(answerSaveDialog(again, other), "the dialog takes a name with an extension");
    report_.check(waitUntil([&] { return std::filesystem::exists(other); }),
                  "a typed extension stays as typed");
    lastSavedPath_ = other;
    focusBecomes(form_.btnCreatePgm);
}

void Session::checkCancelledDialog() {
    const std::vector<std::wstring> before = folder_.entries();
    const HWND dialog = openSaveDialog(VK_SPACE, "cancel");
    if (dialog == nullptr) {
        return;
    }
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
    report_.check(waitUntil([&] { return !::IsWindow(dialog); }), "the dialog is cancelled");
    report_.check(noNewWindowAppears(), "a cancelled dialog shows nothing");
    report_.check(folder_.entries() == before, "a cancelled dialog writes nothing");
    report_.check(focusBecomes(form_.btnCreatePgm), "the focus is back on the button");
}

void Session::checkErrorBoxes() {
    // A file another program holds with no sharing, and a folder that does not exist.
    const std::filesystem::path heldPath = folder_.path() / L"held.RUN";
    const HANDLE held = ::CreateFileW(heldPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    report_.check(held != INVALID_HANDLE_VALUE, "the driver holds a file");
    const std::wstring missing = (folder_.path() / L"missing" / L"x.RUN").wstring();
    for (const std::wstring& path : {heldPath.wstring(), missing}) {
        const std::string which = path == missing ? "missing folder" : "held file";
        const HWND dialog = openSaveDialog(VK_SPACE, which);
        if (dialog == nullptr ||
            !report_.check(answerSaveDialog(dialog, path), which + ": the dialog takes the name")) {
            continue;
        }
        HWND box = nullptr;
        report_.check(waitUntil([&] { return (box = errorBox()) != nullptr; }),
                      which + ": the error box opens, owned by the application window");
        if (box == nullptr) {
            continue;
        }
        report_.equal(textOf(box), L"XOL Run Create", which + ": error box caption");
        report_.equal(staticTextOf(box), L"Cannot create file " + path + L".",
                      which + ": error box text, with a full stop");
        report_.check(hasIcon(box), which + ": the error box has its icon");
        report_.check(!::IsWindowEnabled(form_.window),
                      which + ": the main window is disabled under the error box");
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        report_.check(waitUntil([&] { return !::IsWindow(box); }), which + ": OK closes it");
        report_.check(waitUntil([&] { return ::IsWindowEnabled(form_.window) != 0; }),
                      which + ": the window takes input again");
        report_.check(focusBecomes(form_.btnCreatePgm),
                      which + ": the focus is back on the button");
        lastSavedPath_ = path;
    }
    if (held != INVALID_HANDLE_VALUE) {
        ::CloseHandle(held);
    }
    report_.check(!std::filesystem::exists(folder_.path() / L"missing"),
                  "the missing folder is not created");

    // The last confirmed path is offered again even though writing it failed.
    const HWND dialog = openSaveDialog(VK_SPACE, "after an error");
    if (dialog != nullptr) {
        const std::wstring offered = textOf(::GetDlgItem(dialog, kFileNameField));
        report_.check(offered == lastSavedPath_ || offered == L"x.RUN",
                      "the dialog offers the path that failed", utf8(offered));
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        waitUntil([&] { return !::IsWindow(dialog); });
        focusBecomes(form_.btnCreatePgm);
    }
}

void Session::checkMinimizeAndRestore() {
    const HWND main = form_.window;
    const HWND application = tool_.applicationWindow();
    ::PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    report_.check(waitUntil([&] { return ::IsIconic(application) != 0; }),
                  "minimising the window minimises the application");
    report_.check(waitUntil([&] { return !::IsWindowVisible(main); }),
                  "the main window is hidden while minimised");
    // The taskbar button restores the application window.
    const std::vector<TaskbarButton> buttons = taskbarButtonsOf(tool_.processId());
    if (!report_.equal(buttons.size(), std::size_t{1},
                       "the taskbar button stays while minimised")) {
        return;
    }
    clickTaskbarButton(buttons.front().button);
    report_.check(waitUntil([&] { return ::IsWindowVisible(main) && !::IsIconic(application); }),
                  "restoring the application shows the main window");
    report_.equal(rectText(frameOf(main)), std::string("207,114 498x216"), "restored at its place");
    report_.check(waitUntil([&] { return activeOf(tool_.threadId()) == main; }),
                  "the restored main window is active");
    report_.check(focusBecomes(form_.btnCreatePgm), "the focus is where it was", focusName());
}

void Session::checkFocusOnReactivation() {
    pressKey(VK_TAB);
    pressKey(VK_TAB);
    report_.check(focusBecomes(form_.edtCmdLine), "focus in edtCmdLine before switching away");
    ::ShowWindow(driverWindow_.handle(), SW_SHOW);
    ::SetForegroundWindow(driverWindow_.handle());
    report_.check(waitUntil([&] { return activeOf(tool_.threadId()) != form_.window; }),
                  "another window takes the activation");
    ::SetForegroundWindow(form_.window);
    report_.check(waitUntil([&] { return activeOf(tool_.threadId()) == form_.window; }),
                  "the main window is active again");
    report_.check(focusBecomes(form_.edtCmdLine), "the focus is back in edtCmdLine", focusName());
    ::ShowWindow(driverWindow_.handle(), SW_HIDE);
}

void Session::checkClosing() {
    ::PostMessageW(form_.window, WM_CLOSE, 0, 0);
}

void runNormalStart(CheckReport& report, const std::wstring& program, const WorkFolder& folder,
                    const DriverWindow& driverWindow) {
    report.note("start as designed");
    ToolProcess tool(program, SW_SHOWNORMAL);
    if (!report.check(tool.started() && tool.findWindows(), "XOLRC.exe starts")) {
        return;
    }
    Session session(report, tool, folder, driverWindow);
    session.checkWindows();
    session.checkLayout();
    session.checkFields();
    session.checkEnterAndEscInAField();
    session.checkSavingThroughTheDialog();
    session.checkCancelledDialog();
    session.checkErrorBoxes();
    session.checkMinimizeAndRestore();
    session.checkFocusOnReactivation();
    session.checkClosing();
    DWORD exitCode = 1;
    report.check(tool.waitForExit(5000, exitCode) && exitCode == 0,
                 "closing the window ends the program with 0");
}

void runMaximizedStart(CheckReport& report, const std::wstring& program) {
    report.note("start maximised");
    ToolProcess tool(program, SW_SHOWMAXIMIZED);
    if (!report.check(tool.started() && tool.findWindows(), "XOLRC.exe starts")) {
        return;
    }
    report.check(waitUntil([&] { return ::IsWindowVisible(tool.mainWindow()) != 0; }),
                 "main window shown");
    report.check(::IsZoomed(tool.mainWindow()) != 0, "opens maximised");
    report.check(waitUntil([&] { return focusOf(tool.threadId()) == formOf(tool).edtProgram; }),
                 "focus in edtProgram");
}

void runMinimizedStart(CheckReport& report, const std::wstring& program) {
    report.note("start minimised without activation");
    ToolProcess tool(program, SW_SHOWMINNOACTIVE);
    if (!report.check(tool.started() && tool.findWindows(), "XOLRC.exe starts")) {
        return;
    }
    const HWND main = tool.mainWindow();
    const HWND application = tool.applicationWindow();
    report.check(waitUntil([&] { return ::IsIconic(application) != 0; }), "opens minimised");
    pause(300);
    report.check(!::IsWindowVisible(main), "the main window waits hidden");
    report.check(::GetForegroundWindow() != main && activeOf(tool.threadId()) == nullptr,
                 "nothing of the tool is activated");
    std::vector<TaskbarButton> buttons;
    report.check(waitUntil([&] { return !(buttons = taskbarButtonsOf(tool.processId())).empty(); }),
                 "the minimised tool has its taskbar button");
    if (buttons.empty()) {
        return;
    }
    report.check(buttons.front().window == application,
                 "the taskbar button stands for the application window");
    clickTaskbarButton(buttons.front().button);
    report.check(waitUntil([&] { return ::IsWindowVisible(main) != 0; }),
                 "restoring shows the main window");
    report.equal(rectText(frameOf(main)), std::string("207,114 498x216"), "at its designed place");
    report.check(waitUntil([&] { return focusOf(tool.threadId()) == formOf(tool).edtProgram; }),
                 "focus in edtProgram");
}

// Shows the window with sample texts for a screenshot: writes the window's frame
// ("left top width height") to readyFile, then waits until doneFile exists.
int poseForScreenshot(const std::wstring& program, const std::wstring& readyFile,
                      const std::wstring& doneFile) {
    ToolProcess tool(program, SW_SHOWNORMAL);
    if (!tool.started() || !tool.findWindows()) {
        return 1;
    }
    const Form form = formOf(tool);
    if (!waitUntil([&] { return focusOf(tool.threadId()) == form.edtProgram; })) {
        return 1;
    }
    typeText(L"NOTEPAD.EXE");
    pressKey(VK_TAB);
    typeText(L"C:\\XOL\\README.TXT");
    if (!waitUntil([&] { return textOf(form.edtCmdLine) == L"C:\\XOL\\README.TXT"; })) {
        return 1;
    }
    pause(500);  // the caret and the last paint
    const RECT frame = frameOf(form.window);
    {
        std::ofstream ready(std::filesystem::path(readyFile), std::ios::trunc);
        ready << frame.left << ' ' << frame.top << ' ' << frame.right - frame.left << ' '
              << frame.bottom - frame.top << '\n';
    }
    return waitUntil([&] { return std::filesystem::exists(std::filesystem::path(doneFile)); },
                     60000)
               ? 0
               : 1;
}

// A path as Wine gives it to a Windows program when it was a Unix path: under drive Z:.
std::wstring windowsPath(std::wstring path) {
    if (!path.empty() && path.front() == L'/') {
        path = L"Z:" + path;
    }
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

}  // namespace
}  // namespace xolrc::driver

int wmain(int argc, wchar_t** argv) {
    using namespace xolrc::driver;
    const bool pose = argc == 5 && std::wstring(argv[1]) == L"--pose";
    if (argc != 2 && !pose) {
        std::fputs(
            "usage: xolrc_window_driver <XOLRC.exe>\n"
            "       xolrc_window_driver --pose <XOLRC.exe> <ready file> <done file>\n",
            stderr);
        return 2;
    }
    // Any tool left running when the driver ends is ended with it.
    const HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    ::AssignProcessToJobObject(job, ::GetCurrentProcess());

    wchar_t display[256] = {};
    if (::GetEnvironmentVariableW(L"DISPLAY", display, 256) == 0) {
        std::puts("no X display (DISPLAY): skipped; scripts/test-windows.sh provides one");
        return kSkipped;
    }
    if (pose) {
        return poseForScreenshot(windowsPath(argv[2]), windowsPath(argv[3]), windowsPath(argv[4]));
    }
    const std::wstring program = windowsPath(argv[1]);
    CheckReport report;
    {
        const WorkFolder folder;
        const DriverWindow driverWindow;
        runNormalStart(report, program, folder, driverWindow);
        runMaximizedStart(report, program);
        runMinimizedStart(report, program);
    }
    std::printf("%d checks, %d failed\n", report.checks(), report.failures());
    return report.failures() == 0 ? 0 : 1;
}
