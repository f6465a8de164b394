// XOLRC.exe's resources: version information 1.0.0.0 in US English, code page 1252; the one
// 32x32 256-colour icon; the manifest with common controls 6, no elevation, per-monitor DPI
// awareness and long paths; and xolrc-cli.exe's manifest.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resource_ids.h"
#include "tool_session.h"
#include "win32_text.h"
#include "xolrc_version.h"

namespace xolrc {
namespace {

class ResourceModule {
public:
    explicit ResourceModule(const std::wstring& path = driver::toolExecutable())
        : module_(::LoadLibraryExW(path.c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~ResourceModule() {
        if (module_ != nullptr) {
            ::FreeLibrary(module_);
        }
    }
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    HMODULE get() const { return module_; }
    // The resource's bytes, empty when it is missing.
    std::string bytes(const wchar_t* type, int id) const {
        const HRSRC found = ::FindResourceW(module_, MAKEINTRESOURCEW(id), type);
        if (found == nullptr) {
            return {};
        }
        const HGLOBAL loaded = ::LoadResource(module_, found);
        const auto* data = static_cast<const char*>(::LockResource(loaded));
        return {data, data + ::SizeofResource(module_, found)};
    }

private:
    HMODULE module_;
};

class VersionInfo {
public:
    VersionInfo() {
        const std::wstring path = driver::toolExecutable();
        DWORD ignored = 0;
        data_.resize(::GetFileVersionInfoSizeW(path.c_str(), &ignored));
        if (!data_.empty() &&
            !::GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data_.size()),
                                   data_.data())) {
            data_.clear();
        }
    }
    bool loaded() const { return !data_.empty(); }
    template <typename Value>
    const Value* query(const wchar_t* block) const {
        void* value = nullptr;
        UINT length = 0;
        if (!::VerQueryValueW(data_.data(), block, &value, &length) || length == 0) {
            return nullptr;
        }
        return static_cast<const Value*>(value);
    }
    std::wstring string(const std::wstring& name) const {
        const auto* text = query<wchar_t>((L"\\StringFileInfo\\040904E4\\" + name).c_str());
        return text == nullptr ? L"(missing)" : text;
    }

private:
    std::vector<std::uint8_t> data_;
};

TEST(Resources, VersionInformation) {
    const VersionInfo info;
    ASSERT_TRUE(info.loaded());
    const auto* fixed = info.query<VS_FIXEDFILEINFO>(L"\\");
    ASSERT_NE(fixed, nullptr);
    const DWORD versionMs = MAKELONG(XOLRC_VERSION_MINOR, XOLRC_VERSION_MAJOR);
    const DWORD versionLs = MAKELONG(XOLRC_VERSION_TWEAK, XOLRC_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, versionMs);
    EXPECT_EQ(fixed->dwFileVersionLS, versionLs);
    EXPECT_EQ(fixed->dwProductVersionMS, versionMs);
    EXPECT_EQ(fixed->dwProductVersionLS, versionLs);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    const auto* translation = info.query<WORD>(L"\\VarFileInfo\\Translation");
    ASSERT_NE(translation, nullptr);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1252);
    EXPECT_EQ(info.string(L"FileVersion"), L"" XOLRC_VERSION_STRING);
    EXPECT_EQ(info.string(L"ProductVersion"), L"" XOLRC_VERSION_STRING);
    EXPECT_EQ(info.string(L"ProductName"), L"XOL Run Create");
    EXPECT_STREQ(XOLRC_VERSION_STRING, "1.0.0.0");

    const ResourceModule module;
    EXPECT_NE(::FindResourceExW(module.get(), MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1),
                                MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)),
              nullptr)
        << "the version resource is in US English";
}

#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

TEST(Resources, OneIconOf32PixelsIn256Colours) {
    const ResourceModule module;
    ASSERT_NE(module.get(), nullptr);
    const std::string group = module.bytes(MAKEINTRESOURCEW(14), XOLRC_ICON_ID);  // RT_GROUP_ICON
    ASSERT_GE(group.size(), sizeof(IconGroupHeader) + sizeof(IconGroupEntry));
    IconGroupHeader header{};
    std::memcpy(&header, group.data(), sizeof header);
    EXPECT_EQ(header.type, 1);
    ASSERT_EQ(header.count, 1);
    IconGroupEntry entry{};
    std::memcpy(&entry, group.data() + sizeof header, sizeof entry);
    EXPECT_EQ(entry.width, 32);
    EXPECT_EQ(entry.height, 32);
    EXPECT_EQ(entry.bitCount, 8);
    EXPECT_FALSE(module.bytes(MAKEINTRESOURCEW(3), entry.id).empty());  // RT_ICON
}

TEST(Resources, ManifestAsksForCommonControls6AsInvokerAwareOfEachMonitorsDpiAndLongPaths) {
    const ResourceModule module;
    const std::string manifest = module.bytes(MAKEINTRESOURCEW(24), 1);  // RT_MANIFEST
    ASSERT_FALSE(manifest.empty());
    for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                             "level=\"asInvoker\"", "version=\"" XOLRC_VERSION_STRING "\"",
                             "processorArchitecture=\"x86\"", ">true/pm</dpiAware>",
                             ">PerMonitorV2, PerMonitor</dpiAwareness>", ">true</longPathAware>"}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

// The command-line tool's manifest: no elevation, and long paths where Windows allows them.
TEST(Resources, CliManifestRunsAsInvokerAndTakesLongPaths) {
    const ResourceModule module(
        driver::windowsPath(win32::wideFromUtf8Lenient(XOLRC_CLI_EXECUTABLE)));
    const std::string manifest = module.bytes(MAKEINTRESOURCEW(24), 1);  // RT_MANIFEST
    ASSERT_FALSE(manifest.empty());
    for (const char* part : {"level=\"asInvoker\"", ">true</longPathAware>"}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

}  // namespace
}  // namespace xolrc
