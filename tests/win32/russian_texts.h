// What the stored-text tests of the Windows build share: the Russian texts they type and pass
// to xolrc-cli ("Notepad.exe" and "/p Letter No. 5.txt") as UTF-16 for the keyboard, as UTF-8
// for the command line and show, and as code page 1251 stores them, spelt out byte by byte;
// and the check that a run is on the code page it is meant for.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace xolrc::test {

inline const std::wstring kRussianProgram = L"\u0411\u043b\u043e\u043a\u043d\u043e\u0442.exe";
inline const std::wstring kRussianCmdLine =
    L"/p \u041f\u0438\u0441\u044c\u043c\u043e \u2116"
    L"5.txt";
inline const std::string kRussianProgramUtf8 =
    "\xD0\x91\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBD\xD0\xBE\xD1\x82"
    ".exe";
inline const std::string kRussianCmdLineUtf8 =
    "/p \xD0\x9F\xD0\xB8\xD1\x81\xD1\x8C\xD0\xBC\xD0\xBE \xE2\x84\x96"
    "5.txt";
inline const std::string kRussianProgram1251 =
    "\xC1\xEB\xEE\xEA\xED\xEE\xF2"
    ".exe";
inline const std::string kRussianCmdLine1251 =
    "/p \xCF\xE8\xF1\xFC\xEC\xEE \xB9"
    "5.txt";

// What show prints, its lines ended as on every system: text-mode stdout writes CR LF on
// Windows.
inline std::string shownLines(std::string out) {
    std::erase(out, '\r');
    return out;
}

// Whether the system's ANSI code page is the one the environment names in
// XOLRC_EXPECT_CODE_PAGE, when it names one: the run meant for another code page must not
// pass by testing this one.
inline ::testing::AssertionResult isTheExpectedCodePage() {
    wchar_t expected[16] = {};
    if (::GetEnvironmentVariableW(L"XOLRC_EXPECT_CODE_PAGE", expected, 16) == 0 ||
        std::to_wstring(::GetACP()) == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the ANSI code page is " << ::GetACP()
           << ", not the one this run is for (is the locale missing?)";
}

}  // namespace xolrc::test
