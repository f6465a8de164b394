// The Windows the suite runs on is the one the run asked Wine for: a 64-bit Windows, where
// the tool runs under WoW64, when XOLRC_WINEARCH is win64, and the version XOLRC_WINDOWS_VERSION
// names. Without this a wrongly wired run would pass the same 32-bit Windows off as each.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace xolrc {
namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

TEST(WineSetting, RunsUnderWow64OnlyInA64BitWindows) {
    BOOL underWow64 = FALSE;
    ASSERT_NE(::IsWow64Process(::GetCurrentProcess(), &underWow64), 0);
    const bool want64 = environmentValue("XOLRC_WINEARCH") == "win64";
    EXPECT_EQ(underWow64 != FALSE, want64);

    wchar_t wow64Folder[MAX_PATH] = {};
    const UINT length = ::GetSystemWow64DirectoryW(wow64Folder, MAX_PATH);
    if (want64) {
        EXPECT_GT(length, 0u) << "a 64-bit Windows has a folder for its 32-bit system files";
    } else {
        EXPECT_EQ(length, 0u);
    }
}

TEST(WineSetting, ReportsTheWindowsVersionAsked) {
    const std::string asked = environmentValue("XOLRC_WINDOWS_VERSION");
    if (asked.empty()) {
        GTEST_SKIP() << "XOLRC_WINDOWS_VERSION is not set: the prefix keeps Wine's version";
    }
    // A 64-bit Windows XP is XP Professional x64 Edition, version 5.2.
    using Version = std::pair<DWORD, DWORD>;
    const bool in64BitWindows = environmentValue("XOLRC_WINEARCH") == "win64";
    const std::map<std::string, Version> versions = {
        {"winxp", in64BitWindows ? Version{5, 2} : Version{5, 1}},
        {"winxp64", {5, 2}},
        {"vista", {6, 0}},
        {"win7", {6, 1}},
        {"win8", {6, 2}},
        {"win81", {6, 3}},
        {"win10", {10, 0}},
    };
    const auto want = versions.find(asked);
    ASSERT_NE(want, versions.end()) << "no version known for " << asked;

    // The true version, which no compatibility manifest changes.
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    ASSERT_NE(rtlGetVersion, nullptr);
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_EQ(rtlGetVersion(&version), 0);
    EXPECT_EQ(version.dwMajorVersion, want->second.first) << asked;
    EXPECT_EQ(version.dwMinorVersion, want->second.second) << asked;
}

}  // namespace
}  // namespace xolrc
