// Reading a manifest whole, with every read checked.
#include "manifest_copy.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <iostream>
#include <span>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "file_error.h"
#include "messages.h"

namespace xolrc::cli {
namespace {

constexpr std::size_t kBlock = std::size_t{64} * 1024;
constexpr const char* kCannotReadStandardInput = "Cannot read standard input";

std::optional<ManifestCopy> fromFile(const std::string& manifest, FileSystem& fileSystem,
                                     std::string& problem) {
    OpenedFile opened = fileSystem.openForReading(manifest);
    if (!opened.file) {
        problem = withSystemReason(cannotOpenFileMessage(manifest), opened.problem);
        return std::nullopt;
    }
    ManifestCopy copy;
    copy.source = opened.file->identity();
    if (const std::optional<std::uint64_t> length = opened.file->length();
        length && *length < copy.bytes.max_size()) {
        copy.bytes.reserve(static_cast<std::size_t>(*length));
    }
    std::array<std::uint8_t, kBlock> block{};
    for (;;) {
        const std::optional<std::size_t> count = opened.file->read(block);
        if (!count) {
            problem = withSystemReason("Cannot read file " + manifest, opened.file->lastProblem());
            return std::nullopt;
        }
        if (*count == 0) {
            break;
        }
        copy.bytes.append(reinterpret_cast<const char*>(block.data()), *count);
    }
    opened.file->close();
    return copy;
}

// A stream the caller gave (tests): its errors carry no reason.
std::optional<ManifestCopy> fromStream(std::istream* in, std::string& problem) {
    ManifestCopy copy;
    if (in == nullptr) {
        return copy;
    }
    std::array<char, kBlock> block{};
    while (*in) {
        in->read(block.data(), static_cast<std::streamsize>(block.size()));
        if (in->bad()) {
            problem = kCannotReadStandardInput;
            return std::nullopt;
        }
        copy.bytes.append(block.data(), static_cast<std::size_t>(in->gcount()));
    }
    return copy;
}

#ifdef _WIN32
std::string reasonOf(DWORD error) {
    return systemReasonText(std::system_category().message(static_cast<int>(error)));
}

std::optional<ManifestCopy> fromProcessStandardInput(std::string& problem) {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) {
        problem = withSystemReason(kCannotReadStandardInput, "it is closed");
        return std::nullopt;
    }
    ManifestCopy copy;
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(input) == FILE_TYPE_DISK &&
        ::GetFileInformationByHandle(input, &information)) {
        copy.source = FileIdentity{
            information.dwVolumeSerialNumber,
            (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
    }
    std::array<char, kBlock> block{};
    for (;;) {
        DWORD count = 0;
        if (!::ReadFile(input, block.data(), static_cast<DWORD>(block.size()), &count, nullptr)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_BROKEN_PIPE) {
                break;  // the writer closed its end
            }
            problem = withSystemReason(kCannotReadStandardInput, reasonOf(error));
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        copy.bytes.append(block.data(), count);
    }
    return copy;
}
#else
std::string reasonOf(int error) {
    return systemReasonText(std::error_code(error, std::generic_category()).message());
}

std::optional<ManifestCopy> fromProcessStandardInput(std::string& problem) {
    ManifestCopy copy;
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) != 0) {
        problem = withSystemReason(kCannotReadStandardInput, reasonOf(errno));
        return std::nullopt;
    }
    if (S_ISREG(status.st_mode)) {
        copy.source = FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                                   static_cast<std::uint64_t>(status.st_ino)};
        copy.bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    std::array<char, kBlock> block{};
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, block.data(), block.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            problem = withSystemReason(kCannotReadStandardInput, reasonOf(errno));
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        copy.bytes.append(block.data(), static_cast<std::size_t>(count));
    }
    return copy;
}
#endif

}  // namespace

std::optional<ManifestCopy> readManifest(const std::string& manifest, FileSystem& fileSystem,
                                         std::istream* in, std::string& problem) {
    if (manifest != "-") {
        return fromFile(manifest, fileSystem, problem);
    }
    std::optional<ManifestCopy> copy;
    // Nothing has read the process's standard input before a batch, so its descriptor is
    // where the stream would begin.
    copy = in == &std::cin ? fromProcessStandardInput(problem) : fromStream(in, problem);
    // A pipe's bytes grew the copy by doubling; what is kept is the bytes alone.
    if (copy && copy->bytes.capacity() > copy->bytes.size() + copy->bytes.size() / 4) {
        copy->bytes.shrink_to_fit();
    }
    return copy;
}

}  // namespace xolrc::cli
