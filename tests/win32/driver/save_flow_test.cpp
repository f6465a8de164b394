// XOLRC.exe's button as a user presses it: the real save dialog (its settings, its place,
// the name it offers next), the run program written for the fields' texts, a cancelled
// dialog, a name too long for the dialog, the error box for a file that cannot be created, and
// the error box for a dialog the system cannot show.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "ansi_letters.h"
#include "error_text.h"
#include "file_bytes.h"
#include "file_error.h"
#include "named_rows.h"
#include "other_program_handle.h"
#include "run_program_bytes.h"
#include "run_template.h"
#include "save_dialog.h"
#include "temp_dir.h"
#include "tool_fixture.h"
#include "win32_text.h"
#include "window_probe.h"

namespace xolrc::driver {
namespace {

class SaveFlow : public ToolWindowTest {
protected:
    // Brings the focus to the button and presses key there; the save dialog that opens.
    HWND openSaveDialogWith(WORD key) {
        EXPECT_TRUE(tool().tabToButton()) << tool().describeFocus();
        // The focused push button is drawn as the default one, for as long as it has the focus.
        EXPECT_TRUE(waitUntil([&] {
            return (styleOf(form().btnCreatePgm) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        })) << styleOf(form().btnCreatePgm);
        pressKey(key);
        const HWND dialog = tool().waitForSaveDialog();
        EXPECT_NE(dialog, nullptr) << "the save dialog does not open";
        return dialog;
    }

    // Confirms the name and waits until the click has been handled: the focus is back on the
    // button and the window takes the next key.
    void saveAs(HWND dialog, const std::wstring& name) {
        ASSERT_TRUE(tool().answerSaveDialog(dialog, name)) << "the dialog stays open";
        EXPECT_TRUE(tool().focusBecomes(form().btnCreatePgm)) << tool().describeFocus();
        EXPECT_TRUE(tool().tabOnward()) << tool().describeFocus();
    }

    // The name the dialog offers, checked against the last confirmed path. Wine's dialog shows
    // only the file's name, in the last path's folder, where Windows shows the whole path.
    static void expectOffered(HWND dialog, const std::filesystem::path& last) {
        const std::wstring offered = textOf(ToolSession::nameFieldOf(dialog));
        EXPECT_TRUE(offered == last.wstring() || offered == last.filename().wstring())
            << shown(offered) << " offered after " << shown(last.wstring());
    }

    test::TempDir folder_;
};

TEST_F(SaveFlow, SpaceOnTheButtonWritesTheFieldsThroughTheDialog) {
    const std::wstring programText = L"NOTEPAD.EXE" + std::wstring(1, heldLetter());
    // A decomposed accent, where the code page holds the letter, goes in as that letter and
    // into the file as its one byte.
    const bool composes = ansiHolds(L'\u00E9');
    const std::wstring cmdLineTyped =
        std::wstring(L"/S C:\\Temp\\a b.txt \"quoted\"") + (composes ? L" Cafe\u0301" : L"");
    const std::wstring cmdLineText =
        std::wstring(L"/S C:\\Temp\\a b.txt \"quoted\"") + (composes ? L" Caf\u00E9" : L"");
    ASSERT_TRUE(tool().focusBecomes(form().edtProgram));
    typeText(programText);
    pressKey(VK_TAB);
    typeText(cmdLineTyped);
    ASSERT_TRUE(tool().textBecomes(form().edtCmdLine, cmdLineText));
    ASSERT_EQ(textOf(form().edtProgram), programText);

    const HWND dialog = openSaveDialogWith(VK_SPACE);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(::IsWindowEnabled(form().window)) << "the window takes input under the dialog";
    ASSERT_NE(ToolSession::nameFieldOf(dialog), nullptr);
    EXPECT_EQ(textOf(ToolSession::nameFieldOf(dialog)), L"") << "the first dialog offers a name";
    EXPECT_EQ(textOf(ToolSession::typeFieldOf(dialog)), L"*.RUN");

    // Placed once it has its size: on the main window's monitor, centred across, a third of
    // the way down.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(form().window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcMonitor;
    RECT frame{};
    EXPECT_TRUE(waitUntil([&] {
        frame = frameOf(dialog);
        return frame.left ==
                   area.left + (area.right - area.left - (frame.right - frame.left)) / 2 &&
               frame.top == area.top + (area.bottom - area.top - (frame.bottom - frame.top)) / 3;
    })) << rectText(frame)
        << " on " << rectText(area);

    saveAs(dialog, folder_.file("first").wstring());
    const std::filesystem::path written = folder_.file("first.RUN");
    ASSERT_TRUE(std::filesystem::exists(written)) << "a name without extension gets .RUN";
    EXPECT_EQ(test::readFileBytes(written),
              test::filledRunProgram(runTemplate(), ansi(programText), ansi(cmdLineText)))
        << "the run program holds the fields' texts in the ANSI code page";
    EXPECT_TRUE(tool().showsOnlyItsWindows()) << "a successful click shows a message";
    EXPECT_NE(::IsWindowEnabled(form().window), 0);
}

TEST_F(SaveFlow, TheNextDialogOffersTheLastPathAndATypedExtensionStays) {
    const HWND first = openSaveDialogWith(VK_SPACE);
    ASSERT_NE(first, nullptr);
    saveAs(first, folder_.file("first").wstring());

    const HWND again = openSaveDialogWith(VK_RETURN);
    ASSERT_NE(again, nullptr);
    expectOffered(again, folder_.file("first.RUN"));
    saveAs(again, folder_.file("second.txt").wstring());
    EXPECT_TRUE(std::filesystem::exists(folder_.file("second.txt")));
    EXPECT_FALSE(std::filesystem::exists(folder_.file("second.txt.RUN")));
}

TEST_F(SaveFlow, ACancelledDialogWritesAndShowsNothing) {
    const HWND dialog = openSaveDialogWith(VK_SPACE);
    ASSERT_NE(dialog, nullptr);
    const std::wstring typed = folder_.file("typed.RUN").wstring();
    ::SendMessageW(ToolSession::nameFieldOf(dialog), WM_SETTEXT, 0,
                   reinterpret_cast<LPARAM>(typed.c_str()));
    ASSERT_TRUE(tool().pressDialogButton(dialog, IDCANCEL));
    EXPECT_TRUE(tool().focusBecomes(form().btnCreatePgm)) << tool().describeFocus();
    EXPECT_TRUE(tool().tabOnward()) << tool().describeFocus();
    EXPECT_TRUE(tool().showsOnlyItsWindows()) << "a cancelled dialog shows a message";
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path())) << "a cancelled dialog wrote a file";
}

// Whether the process has the DLL loaded.
bool hasLoaded(DWORD processId, const wchar_t* dll) {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot list the modules of process " << processId;
        return false;
    }
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    bool found = false;
    for (BOOL more = ::Module32FirstW(snapshot, &module); more && !found;
         more = ::Module32NextW(snapshot, &module)) {
        found = ::lstrcmpiW(module.szModule, dll) == 0;
    }
    ::CloseHandle(snapshot);
    return found;
}

// The save dialog's library, and the shell it brings, are loaded at the first click: the
// start does without them.
TEST_F(SaveFlow, TheDialogsLibraryIsLoadedAtTheFirstClick) {
    EXPECT_FALSE(hasLoaded(tool().processId(), L"comdlg32.dll")) << "loaded at start";
    EXPECT_FALSE(hasLoaded(tool().processId(), L"shell32.dll")) << "loaded at start";
    const HWND dialog = openSaveDialogWith(VK_SPACE);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(hasLoaded(tool().processId(), L"comdlg32.dll"));
    EXPECT_TRUE(tool().pressDialogButton(dialog, IDCANCEL));
}

// A typed name longer than the dialog's buffer takes: said so over the dialog in the system's
// words, and the dialog stays open with it; nothing is written, the tool goes on, and the next
// dialog offers the last confirmed path. (Wine's dialog, given such a name, overran a buffer
// of its own and took the tool down.)
TEST_F(SaveFlow, ANameTooLongForTheDialogIsRefusedOverItAndTheLastPathStays) {
    const HWND first = openSaveDialogWith(VK_SPACE);
    ASSERT_NE(first, nullptr);
    saveAs(first, folder_.file("first").wstring());

    const HWND dialog = openSaveDialogWith(VK_SPACE);
    ASSERT_NE(dialog, nullptr);
    const std::wstring tooLong = (folder_.path() / std::wstring(300, L'n')).wstring() + L".RUN";
    const HWND nameField = ToolSession::nameFieldOf(dialog);
    ASSERT_NE(nameField, nullptr);
    ::SendMessageW(nameField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(tooLong.c_str()));
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    HWND box = nullptr;
    EXPECT_TRUE(waitUntil(
        [&] { return (box = dialogOwnedBy(tool().processId(), dialog)) != nullptr; }, 30000))
        << "no box over the dialog";
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(staticTextOf(box), win32::wideFromUtf8Lenient(win32::nameTooLongText()));
    ASSERT_TRUE(tool().pressDialogButton(box, IDOK));
    EXPECT_TRUE(::IsWindowVisible(dialog)) << "the dialog went with the refusal";
    EXPECT_EQ(textOf(nameField), tooLong) << "the dialog lost the typed name";
    ASSERT_TRUE(tool().pressDialogButton(dialog, IDCANCEL));
    EXPECT_TRUE(tool().focusBecomes(form().btnCreatePgm)) << tool().describeFocus();
    EXPECT_TRUE(tool().tabOnward()) << tool().describeFocus();
    EXPECT_TRUE(tool().showsOnlyItsWindows()) << "a box stays after the cancel";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "a file was written for the refused name";

    const HWND again = openSaveDialogWith(VK_SPACE);
    ASSERT_NE(again, nullptr);
    expectOffered(again, folder_.file("first.RUN"));
    EXPECT_TRUE(tool().pressDialogButton(again, IDCANCEL));
}

// Wine's setting for XOLRC.exe alone that disables its common dialogs, as winecfg's
// Libraries page makes it for an application: under HKCU\Software\Wine\AppDefaults, the
// tool's DllOverrides give comdlg32 no load order. Taken out again with the object.
class CommonDialogsDisabledForTheTool {
public:
    CommonDialogsDisabledForTheTool() {
        HKEY key = nullptr;
        set_ = ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                 &key, nullptr) == ERROR_SUCCESS &&
               ::RegSetValueExW(key, L"comdlg32", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""),
                                sizeof(wchar_t)) == ERROR_SUCCESS;
        if (key != nullptr) {
            ::RegCloseKey(key);
        }
    }
    ~CommonDialogsDisabledForTheTool() {
        ::RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
        ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\XOLRC.exe");
    }
    CommonDialogsDisabledForTheTool(const CommonDialogsDisabledForTheTool&) = delete;
    CommonDialogsDisabledForTheTool& operator=(const CommonDialogsDisabledForTheTool&) = delete;
    bool set() const { return set_; }

private:
    static constexpr const wchar_t* kKey = L"Software\\Wine\\AppDefaults\\XOLRC.exe\\DllOverrides";
    bool set_ = false;
};

// The tool in a Wine prefix where its common dialogs are disabled: its save dialog cannot be
// shown. Windows has no such setting; the fixture is Wine's.
class DialogLibraryDisabled : public SaveFlow {
protected:
    void SetUp() override {
        ASSERT_TRUE(disabled_.set()) << "Wine's setting could not be written";
        SaveFlow::SetUp();
    }

private:
    CommonDialogsDisabledForTheTool disabled_;  // set before the tool starts
};

// The system's words for why a library was not loaded, as the error box shows them after
// the tool's own.
std::wstring moduleNotFoundWords() {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, ERROR_MOD_NOT_FOUND, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
    ::LocalFree(text);
    return win32::wideFromUtf8Lenient(
        systemReasonText(win32::utf8FromWideLenient(std::wstring_view(words))));
}

// A save dialog that fails as it opens, for another reason than a name too long for it, shows
// the error box in the system's words over the window, which goes on with its fields as they
// were typed; the next click says so again, and nothing is written.
TEST_F(DialogLibraryDisabled, TheErrorBoxSaysWhyAndTheTypedTextsStay) {
    ASSERT_TRUE(tool().focusBecomes(form().edtProgram));
    typeText(L"NOTEPAD.EXE");
    pressKey(VK_TAB);
    typeText(L"/S a.txt");
    ASSERT_TRUE(tool().textBecomes(form().edtCmdLine, L"/S a.txt"));
    const std::wstring expected = win32::wideFromUtf8Lenient(errorBoxText(
        "Cannot show the save dialog: " + win32::utf8FromWideLenient(moduleNotFoundWords())));
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        ASSERT_TRUE(tool().tabToButton()) << tool().describeFocus();
        pressKey(VK_SPACE);
        const HWND box = tool().waitForErrorBox();
        EXPECT_EQ(tool().saveDialog(), nullptr) << "a save dialog opened";
        ASSERT_NE(box, nullptr) << "no error box owned by the application window; "
                                << tool().describeFocus();
        EXPECT_EQ(textOf(box), L"XOL Run Create");
        EXPECT_EQ(staticTextOf(box), expected);
        EXPECT_FALSE(moduleNotFoundWords().empty());
        EXPECT_TRUE(hasIcon(box));
        ASSERT_TRUE(tool().pressDialogButton(box, IDOK));
        EXPECT_TRUE(waitUntil([&] { return ::IsWindowEnabled(form().window) != 0; }));
        EXPECT_TRUE(tool().focusBecomes(form().btnCreatePgm)) << tool().describeFocus();
        EXPECT_EQ(textOf(form().edtProgram), L"NOTEPAD.EXE");
        EXPECT_EQ(textOf(form().edtCmdLine), L"/S a.txt");
        EXPECT_TRUE(tool().showsOnlyItsWindows()) << "a box stays after the error";
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path())) << "a file was written";
}

struct Unwritable {
    const char* name;
    bool held;  // a held file, else a file in a missing folder
};
using test::PrintTo;

class FileError : public SaveFlow, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(FileError, ShowsTheErrorBoxAndTheNextDialogOffersThePathAgain) {
    const bool held = GetParam().held;
    const std::filesystem::path path =
        held ? folder_.file("held.RUN") : folder_.path() / "missing" / "x.RUN";
    // Held as another program holds it, with no sharing, until the test ends.
    std::optional<test::OtherProgramHandle> holder;
    if (held) {
        holder.emplace(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
        ASSERT_TRUE(holder->isOpen());
    }

    const HWND dialog = openSaveDialogWith(VK_SPACE);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tool().answerSaveDialog(dialog, path.wstring()));
    const HWND box = tool().waitForErrorBox();
    ASSERT_NE(box, nullptr) << "no error box owned by the application window";
    EXPECT_EQ(textOf(box), L"XOL Run Create");
    EXPECT_EQ(staticTextOf(box), L"Cannot create file " + path.wstring() + L".");
    EXPECT_TRUE(hasIcon(box));
    EXPECT_FALSE(::IsWindowEnabled(form().window)) << "the window takes input under the box";
    ASSERT_TRUE(tool().pressDialogButton(box, IDOK));
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowEnabled(form().window) != 0; }));
    EXPECT_TRUE(tool().focusBecomes(form().btnCreatePgm)) << tool().describeFocus();
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "missing"))
        << "the missing folder was created";

    const HWND again = openSaveDialogWith(VK_SPACE);
    ASSERT_NE(again, nullptr);
    expectOffered(again, path);
    EXPECT_TRUE(tool().pressDialogButton(again, IDCANCEL));
}

INSTANTIATE_TEST_SUITE_P(, FileError,
                         ::testing::Values(Unwritable{"HeldFile", true},
                                           Unwritable{"MissingFolder", false}),
                         test::RowName());

}  // namespace
}  // namespace xolrc::driver
