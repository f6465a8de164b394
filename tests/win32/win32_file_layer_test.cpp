// The Win32 file layer on real files: handles held with no sharing, names the ANSI code page
// cannot hold, missing folders, names that are no disk files (refused unopened), and another
// program's file swapped in between the generator's two steps.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "file_bytes.h"
#include "file_error.h"
#include "file_layer.h"
#include "named_rows.h"
#include "other_program_handle.h"
#include "program_run.h"
#include "run_generator.h"
#include "run_template.h"
#include "run_template_layout.h"
#include "temp_dir.h"

namespace xolrc {
namespace {

using test::Bytes;
using test::PrintTo;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct HeldTemplate {
    const char* name;
    std::string bytes;
    Outcome outcome;
};

class HeldWhileMessageIsUp : public ::testing::TestWithParam<HeldTemplate> {};

// While the not-found message is up, the file is still open with no sharing: another open,
// even one that shares everything, is refused; once the message is gone the file is free.
TEST_P(HeldWhileMessageIsUp, AnotherOpenFailsWithSharingViolation) {
    const test::TempDir dir;
    const auto path = dir.file("held.RUN");
    std::vector<DWORD> errorsWhileShown;

    const Outcome outcome = createRunProgram(
        test::utf8Path(path), "prog", "cmd", test::asSpan(GetParam().bytes),
        [&](const std::string&) {
            const test::OtherProgramHandle other(path, GENERIC_READ, kShareAll);
            errorsWhileShown.push_back(other.isOpen() ? ERROR_SUCCESS : other.error());
        });

    EXPECT_EQ(outcome, GetParam().outcome);
    EXPECT_EQ(errorsWhileShown, std::vector<DWORD>{ERROR_SHARING_VIOLATION});
    const test::OtherProgramHandle afterwards(path, GENERIC_READ | GENERIC_WRITE, 0);
    EXPECT_TRUE(afterwards.isOpen()) << "error " << afterwards.error();
}

INSTANTIATE_TEST_SUITE_P(NotFound, HeldWhileMessageIsUp,
                         ::testing::Values(HeldTemplate{"NoP", "a template with no placeholder",
                                                        Outcome::programPlaceholderNotFound},
                                           HeldTemplate{
                                               "NoC", std::string(40, 'P') + " and no command line",
                                               Outcome::cmdLinePlaceholderNotFound}),
                         test::RowName{});

struct OtherHolder {
    const char* name;
    DWORD access;
    DWORD share;
};

class HeldByAnotherHandle : public ::testing::TestWithParam<OtherHolder> {};

// A file another handle holds cannot be created, whatever that handle shares, and what it
// holds stays as it was: the share check comes before the file is emptied.
TEST_P(HeldByAnotherHandle, CannotCreateAndLeavesTheFileAlone) {
    const test::TempDir dir;
    const auto path = dir.file("taken.RUN");
    const Bytes before = test::bytesOf("someone else's data");
    test::writeFileBytes(path, before);
    const std::string name = test::utf8Path(path);
    {
        const test::OtherProgramHandle other(path, GetParam().access, GetParam().share);
        ASSERT_TRUE(other.isOpen()) << "error " << other.error();
        try {
            createRunProgram(name, "", "", runTemplate(), [](const std::string&) {});
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot create file " + name);
        }
    }
    EXPECT_EQ(test::readFileBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldByAnotherHandle,
    ::testing::Values(OtherHolder{"ReadWriteNoSharing", GENERIC_READ | GENERIC_WRITE, 0},
                      OtherHolder{"ReadSharingAll", GENERIC_READ, kShareAll},
                      OtherHolder{"WriteSharingRead", GENERIC_WRITE, FILE_SHARE_READ}),
    test::RowName{});

// Folder and file names in scripts no Western code page holds.
TEST(Win32FileLayer, WritesUnderNamesBeyondTheAnsiCodePage) {
    const test::TempDir dir;
    const std::filesystem::path folder = dir.path() / L"\u0442\u0435\u0441\u0442-\u6d4b\u8bd5";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr)) << ::GetLastError();
    const std::filesystem::path path = folder / L"\u0432\u044b\u0445\u043e\u0434.RUN";

    const Outcome outcome =
        createRunProgram(test::utf8Path(path), "PROG.EXE", "/x", runTemplate(),
                         [](const std::string& message) { ADD_FAILURE() << message; });

    ASSERT_EQ(outcome, Outcome::done);
    const Bytes bytes = test::readFileBytes(path);
    ASSERT_EQ(bytes.size(), runTemplate().size());
    const auto field = [&bytes](std::size_t offset, std::size_t width) {
        return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                           bytes.begin() + static_cast<std::ptrdiff_t>(offset + width));
    };
    EXPECT_EQ(field(layout::kProgramPlaceholderOffset, 40), fixedWidthValue("PROG.EXE", 40));
    EXPECT_EQ(field(layout::kCmdLinePlaceholderOffset, 80), fixedWidthValue("/x", 80));
}

TEST(Win32FileLayer, MissingFolderCannotBeCreated) {
    const test::TempDir dir;
    const std::string name = test::utf8Path(dir.path() / "missing" / "out.RUN");
    try {
        createRunProgram(name, "", "", runTemplate(), [](const std::string&) {});
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + name);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

// Names the layer must refuse rather than open: devices, folders, text that is not UTF-8 and
// a zero inside the name (which would otherwise open a shorter name).
TEST(Win32FileLayer, RefusesWhatIsNoDiskFile) {
    const test::TempDir dir;
    const std::string folder = test::utf8Path(dir.path());
    const std::string shortName = test::utf8Path(dir.file("a"));
    const std::array<std::string, 5> refused = {"NUL", "\\\\.\\NUL", folder,
                                                test::utf8Path(dir.path()) + "\\\xff.RUN",
                                                shortName + std::string("\0b.RUN", 6)};
    for (const std::string& name : refused) {
        EXPECT_EQ(platformFileSystem().createOrReplace(name).file, nullptr) << name;
        EXPECT_EQ(platformFileSystem().openExisting(name).file, nullptr) << name;
        EXPECT_EQ(platformFileSystem().openForReading(name).file, nullptr) << name;
    }
    // Devices and folders are refused on what they are, before an open could say anything.
    for (const std::string& name : {refused[0], refused[1], folder}) {
        EXPECT_EQ(platformFileSystem().createOrReplace(name).problem, "not a regular file") << name;
        EXPECT_EQ(platformFileSystem().openExisting(name).problem, "not a regular file") << name;
        EXPECT_EQ(platformFileSystem().openForReading(name).problem, "not a regular file") << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("a")));
    EXPECT_EQ(platformFileSystem().openExisting(test::utf8Path(dir.file("absent.RUN"))).file,
              nullptr);
}

// A pipe's server sees whether a client came: the layer must refuse the pipe's name without
// opening it, for reading as for writing, since the open alone is a client's arrival.
TEST(Win32FileLayer, RefusesAPipeWithoutOpeningIt) {
    const std::wstring pipeName =
        L"\\\\.\\pipe\\xolrc-file-layer-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE server =
        ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                           PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE) << ::GetLastError();
    const std::string name = test::utf8Path(pipeName);

    EXPECT_EQ(platformFileSystem().createOrReplace(name).problem, "not a regular file");
    EXPECT_EQ(platformFileSystem().openExisting(name).problem, "not a regular file");
    EXPECT_EQ(platformFileSystem().openForReading(name).problem, "not a regular file");

    // Still waiting for its first client: a client that came and went leaves ERROR_NO_DATA.
    OVERLAPPED waiting{};
    waiting.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(::ConnectNamedPipe(server, &waiting));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
    ::CancelIo(server);
    ::CloseHandle(waiting.hEvent);
    ::CloseHandle(server);
}

// Runs an action after step one has closed the file and before step two opens it again.
class BetweenStepsFileSystem final : public FileSystem {
public:
    explicit BetweenStepsFileSystem(std::function<void(const std::string&)> action)
        : action_(std::move(action)) {}
    OpenedFile createOrReplace(const std::string& path) override {
        return platformFileSystem().createOrReplace(path);
    }
    OpenedFile openExisting(const std::string& path) override {
        action_(path);
        return platformFileSystem().openExisting(path);
    }
    OpenedFile openForReading(const std::string& path) override {
        return platformFileSystem().openForReading(path);
    }

private:
    std::function<void(const std::string&)> action_;
};

// The volume serial number and file index of the file a name leads to.
std::optional<std::pair<DWORD, std::uint64_t>> fileIndexOf(const std::filesystem::path& path) {
    const HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const BOOL known = ::GetFileInformationByHandle(handle, &information);
    ::CloseHandle(handle);
    if (!known) {
        return std::nullopt;
    }
    return std::pair{information.dwVolumeSerialNumber,
                     (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

struct Swap {
    const char* name;
    const char* how;  // what the swapping program is told
};

class SwappedBetweenTheSteps : public ::testing::TestWithParam<Swap> {};

// Another program puts a file of its own, holding the bare template, in the place of the one
// step one wrote: a symbolic link to it, a hard link to it, or the file itself renamed over
// the name. Its bytes are exactly what step one wrote; only the volume serial number and the
// file index tell them apart. The tool refuses it as a file it cannot open and writes nothing.
TEST_P(SwappedBetweenTheSteps, OtherFileIsRefusedAndNotWritten) {
    const test::TempDir dir;
    const test::TempDir logs;
    const auto path = dir.file("swapped.RUN");
    const std::string name = test::utf8Path(path);
    const auto other = dir.file("others.RUN");
    const Bytes bareTemplate(runTemplate().begin(), runTemplate().end());
    test::writeFileBytes(other, bareTemplate);
    const auto otherIndex = fileIndexOf(other);
    ASSERT_TRUE(otherIndex.has_value());

    test::ProcessRun swap;
    BetweenStepsFileSystem fileSystem([&](const std::string& written) {
        swap = test::runProgram(XOLRC_SWAP_IN_OTHER_FILE,
                                {GetParam().how, test::utf8Path(other), written}, logs.path());
    });
    std::string report;
    std::string reason;
    try {
        const Outcome outcome = createRunProgram(
            name, "PROG.EXE", "/x", runTemplate(), [](const std::string&) {}, fileSystem);
        report = outcome == Outcome::done ? "done" : "not found";
    } catch (const FileError& error) {
        report = error.what();
        reason = error.systemReason();
    }

    ASSERT_EQ(swap.exitCode, 0) << swap.err;
    EXPECT_EQ(report, "Cannot open file " + name);
    EXPECT_EQ(reason, "another program put another file in its place");
    EXPECT_EQ(fileIndexOf(path), otherIndex) << "the name still leads to the other file";
    EXPECT_EQ(test::readFileBytes(path), bareTemplate) << "nothing was written to it";
    // The name goes first: under Wine, removing the folder hangs on a symbolic link whose
    // file was removed before it.
    ::DeleteFileW(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Swaps, SwappedBetweenTheSteps,
                         ::testing::Values(Swap{"SymbolicLink", "symlink"},
                                           Swap{"HardLink", "hardlink"},
                                           Swap{"RenamedFile", "rename"}),
                         test::RowName{});

// Read, position, length and write on one handle, and the hold it keeps against a second
// handle of the same program.
TEST(Win32FileLayer, ReadsWritesAndHoldsTheFile) {
    const test::TempDir dir;
    const auto path = dir.file("data.bin");
    test::writeFileBytes(path, test::bytesOf("old content that must go"));
    const std::string name = test::utf8Path(path);

    std::unique_ptr<File> file = platformFileSystem().createOrReplace(name).file;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->length(), 0u);
    EXPECT_EQ(platformFileSystem().openExisting(name).problem, "held by another program");
    EXPECT_EQ(platformFileSystem().createOrReplace(name).file, nullptr);
    EXPECT_EQ(platformFileSystem().openForReading(name).file, nullptr);

    Bytes block(70000);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(i * 7);
    }
    EXPECT_EQ(file->write(block), block.size());
    EXPECT_EQ(file->length(), block.size());

    ASSERT_TRUE(file->seek(block.size() - 10));
    std::array<std::uint8_t, 100> tail{};
    EXPECT_EQ(file->read(tail), 10u);
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 10, block.end() - 10));
    EXPECT_EQ(file->read(tail), 0u);

    ASSERT_TRUE(file->seek(3));
    const std::array<std::uint8_t, 2> patch = {0xAA, 0xBB};
    EXPECT_EQ(file->write(patch), patch.size());
    EXPECT_TRUE(file->close());
    EXPECT_TRUE(file->close());

    std::unique_ptr<File> again = platformFileSystem().openExisting(name).file;
    ASSERT_NE(again, nullptr);
    std::array<std::uint8_t, 6> head{};
    EXPECT_EQ(again->read(head), head.size());
    EXPECT_EQ(head, (std::array<std::uint8_t, 6>{0, 7, 14, 0xAA, 0xBB, 35}));
}

// Reading shares the file with other readers and keeps writers out, as writers keep
// readers out; a file opened for reading takes no byte.
TEST(Win32FileLayer, ReadersShareTheFileAndKeepWritersOut) {
    const test::TempDir dir;
    const std::string name = test::utf8Path(dir.file("shared.RUN"));
    test::writeFileBytes(test::pathFromUtf8(name), test::bytesOf("run program"));

    std::unique_ptr<File> first = platformFileSystem().openForReading(name).file;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->length(), 11u);
    EXPECT_NE(platformFileSystem().openForReading(name).file, nullptr);
    EXPECT_EQ(platformFileSystem().openExisting(name).file, nullptr);
    EXPECT_EQ(platformFileSystem().createOrReplace(name).file, nullptr);
    EXPECT_EQ(first->write(test::bytesOf("x")), 0u);
    EXPECT_TRUE(first->close());
    EXPECT_NE(platformFileSystem().openExisting(name).file, nullptr);
}

}  // namespace
}  // namespace xolrc
