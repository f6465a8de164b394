// SaveDialog in-process: a remembered path longer than the name buffer still lets the dialog
// open, with the path cut to what fits; a cancelled dialog gives no name; a typed name too long
// for the buffer is refused over the dialog, which stays open.
#include <windows.h>

#include <commdlg.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "driver/window_probe.h"
#include "missing_prerequisite.h"
#include "named_rows.h"
#include "save_dialog.h"
#include "win32_text.h"
#include "window_test_support.h"

namespace xolrc {
namespace {

using test::PrintTo;

win32::SaveDialog runDialog() {
    return {L"RUN", std::wstring(L"*.RUN\0", 6), OFN_HIDEREADONLY | OFN_ENABLESIZING};
}

// The name box of the Explorer-style dialog.
HWND nameBoxOf(HWND dialog) {
    return ::GetDlgItem(dialog, 0x47C);
}

struct LengthRow {
    const char* name;
    const wchar_t* typed;
    const wchar_t* folder;
    std::size_t length;
};

class ConfirmedNameLength : public ::testing::TestWithParam<LengthRow> {};

TEST_P(ConfirmedNameLength, CountsTheFolderAndTheDefaultExtension) {
    const LengthRow& row = GetParam();
    EXPECT_EQ(win32::confirmedNameLength(row.typed, row.folder, L"RUN"), row.length);
}

INSTANTIATE_TEST_SUITE_P(
    , ConfirmedNameLength,
    ::testing::Values(LengthRow{"FullPathWithExtension", L"C:\\a\\b.txt", L"D:\\x", 10},
                      LengthRow{"FullPathGetsTheExtension", L"C:\\a\\b", L"D:\\x", 6 + 4},
                      LengthRow{"AShareIsAFullPath", L"\\\\srv\\s\\b", L"D:\\x", 9 + 4},
                      LengthRow{"RelativeInTheFolder", L"b.RUN", L"D:\\x", 4 + 1 + 5},
                      LengthRow{"RelativeInTheDrivesRoot", L"b.RUN", L"D:\\", 3 + 5},
                      LengthRow{"FromTheFoldersRoot", L"\\b.RUN", L"D:\\long\\folder", 2 + 6},
                      LengthRow{"FolderOfThePathHasADot", L"C:\\a.d\\b", L"", 8 + 4},
                      LengthRow{"NoFolderKnown", L"b", L"", 1 + 4},
                      LengthRow{"OtherSeparator", L"C:/a.d/b", L"", 8 + 4}),
    test::RowName());

// A name typed into the dialog and confirmed: what a buffer of the design's 260 characters
// takes comes back whole; a longer one, counted with the dialog's folder and the ".RUN" the
// dialog adds, is refused over the dialog in the system's words, and the dialog stays open
// with it (Wine's dialog, given it, overruns a buffer of its own and takes the program down).
struct TypedRow {
    const char* name;
    std::wstring remembered;  // the name the dialog opens with, which sets its folder
    std::wstring typed;
    bool fits;
    std::wstring given = typed;  // what the dialog gives back for it
};

class SaveDialogTypedName : public ::testing::TestWithParam<TypedRow> {};

TEST_P(SaveDialogTypedName, FitsTheBufferOrIsRefusedOverTheOpenDialog) {
    if (!test::haveDisplay()) {
        XOLRC_MISSING_PREREQUISITE("an X display for Wine (DISPLAY)");
    }
    const TypedRow& row = GetParam();
    const win32::SaveDialog dialog = runDialog();
    const DWORD uiThread = ::GetCurrentThreadId();
    bool opened = false;
    std::wstring refusal;
    std::wstring refusalCaption;
    std::wstring keptName;
    bool stayedOpen = false;
    std::optional<std::string> chosen;
    {
        const test::ModalHelper helper([&] {
            const HWND window = test::waitForDialog(uiThread, nullptr);
            opened = window != nullptr && nameBoxOf(window) != nullptr;
            if (!opened) {
                return;
            }
            ::SendMessageW(nameBoxOf(window), WM_SETTEXT, 0,
                           reinterpret_cast<LPARAM>(row.typed.c_str()));
            ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
            if (row.fits) {
                test::waitForGone(window, 30000);
                return;
            }
            const HWND box = test::waitForDialog(uiThread, window);
            if (box == nullptr) {
                ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            refusal = driver::staticTextOf(box);
            refusalCaption = test::textOf(box);
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            test::waitForGone(box);
            stayedOpen = ::IsWindow(window) && ::IsWindowVisible(window);
            keptName = test::textOf(nameBoxOf(window));
            ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        });
        chosen = dialog.execute(nullptr, win32::utf8FromWideLenient(row.remembered));
    }
    ASSERT_TRUE(opened);
    if (row.fits) {
        EXPECT_EQ(chosen, win32::utf8FromWideLenient(row.given)) << "not given back whole";
        return;
    }
    EXPECT_EQ(refusal, win32::wideFromUtf8Lenient(win32::nameTooLongText()));
    EXPECT_FALSE(refusal.empty()) << "no box says the name is too long";
    EXPECT_EQ(refusalCaption, L"Save As") << "the box is not the dialog's";
    EXPECT_TRUE(stayedOpen) << "the dialog went with the refusal";
    EXPECT_EQ(keptName, row.typed) << "the dialog lost the typed name";
    EXPECT_EQ(chosen, std::nullopt);
}

// "C:\" and letters, with ".RUN": 259 characters and the zero fill the buffer.
std::wstring inTheRoot(std::size_t letters, const wchar_t* extension) {
    return L"C:\\" + std::wstring(letters, L'n') + extension;
}

INSTANTIATE_TEST_SUITE_P(
    , SaveDialogTypedName,
    ::testing::Values(TypedRow{"FillsTheBuffer", L"", inTheRoot(252, L".RUN"), true},
                      TypedRow{"FillsTheBufferWithTheAddedExtension", L"", inTheRoot(252, L""),
                               true, inTheRoot(252, L".RUN")},
                      TypedRow{"OneOver", L"", inTheRoot(253, L".RUN"), false},
                      TypedRow{"OneOverWithTheAddedExtension", L"", inTheRoot(253, L""), false},
                      TypedRow{"ThreeHundredCharacters", L"", inTheRoot(296, L".RUN"), false},
                      // Short itself, too long in the folder the dialog shows.
                      TypedRow{"RelativeInTheFolder", L"C:\\windows\\x.RUN",
                               std::wstring(246, L'r'), false}),
    test::RowName());

TEST(SaveDialog, LongRememberedPathStillOpensTheDialog) {
    XOLRC_REQUIRE_DISPLAY();
    win32::SaveDialog dialog{L"RUN", std::wstring(L"*.RUN\0", 6),
                             OFN_HIDEREADONLY | OFN_ENABLESIZING};
    const std::string longPath = "C:\\" + std::string(280, 'd') + "\\out.RUN";
    const DWORD uiThread = ::GetCurrentThreadId();
    bool opened = false;
    std::optional<std::string> chosen;
    {
        const test::ModalHelper helper([&] {
            const HWND window = test::waitForDialog(uiThread, nullptr);
            opened = window != nullptr;
            if (opened) {
                ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            }
        });
        chosen = dialog.execute(nullptr, longPath);
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(chosen, std::nullopt);
}

struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

Frame frameOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Where the rule puts a dialog of this size on the window's monitor: centred across, a third
// of the way down.
bool placedByTheRule(HWND dialog) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcMonitor;
    const Frame frame = frameOf(dialog);
    return frame.left == area.left + (area.right - area.left - frame.width) / 2 &&
           frame.top == area.top + (area.bottom - area.top - frame.height) / 3;
}

// The dialog keeps the size the user gave it for the next time; it is then placed for that
// size, not for the one it was first made with.
TEST(SaveDialog, ComesBackAtTheDraggedSizeAndIsPlacedForIt) {
    XOLRC_REQUIRE_DISPLAY();
    const win32::SaveDialog dialog{L"RUN", std::wstring(L"*.RUN\0", 6),
                                   OFN_HIDEREADONLY | OFN_ENABLESIZING};
    const DWORD uiThread = ::GetCurrentThreadId();
    Frame first;
    Frame dragged;
    bool firstPlaced = false;
    {
        const test::ModalHelper helper([&] {
            const HWND window = test::waitForDialog(uiThread, nullptr);
            if (window == nullptr) {
                return;
            }
            firstPlaced = driver::waitUntil([&] { return placedByTheRule(window); });
            first = frameOf(window);
            // As a drag of the frame ends: a new size, the place the drag left.
            ::SendMessageW(window, WM_ENTERSIZEMOVE, 0, 0);
            ::SetWindowPos(window, nullptr, first.left + 13, first.top + 7, first.width + 150,
                           first.height + 90, SWP_NOZORDER | SWP_NOACTIVATE);
            ::SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
            dragged = frameOf(window);
            ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(dialog.execute(nullptr, ""), std::nullopt);
    }
    ASSERT_TRUE(firstPlaced);
    ASSERT_GT(dragged.width, first.width);

    Frame second;
    bool secondPlaced = false;
    {
        const test::ModalHelper helper([&] {
            const HWND window = test::waitForDialog(uiThread, nullptr);
            if (window == nullptr) {
                return;
            }
            secondPlaced = driver::waitUntil([&] { return placedByTheRule(window); });
            second = frameOf(window);
            ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(dialog.execute(nullptr, ""), std::nullopt);
    }
    EXPECT_EQ(second.width, dragged.width);
    EXPECT_EQ(second.height, dragged.height);
    EXPECT_TRUE(secondPlaced) << second.left << "," << second.top << " " << second.width << "x"
                              << second.height;
}

}  // namespace
}  // namespace xolrc
