// The one seam through which the generator touches files: create-or-replace and
// open-existing, both for reading and writing and held exclusively, plus read,
// position, length, write and close on the open file. The build picks the POSIX or
// the Win32 implementation; tests wrap it to inject faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace xolrc {

// An open file, held exclusively until it is closed. The destructor closes it if
// close() was not called, so no path leaks the handle.
class File {
public:
    virtual ~File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Reads up to buffer.size() bytes at the current position and advances it.
    // Returns the count read (0 at the end of the file), or nullopt on failure.
    virtual std::optional<std::size_t> read(std::span<std::uint8_t> buffer) = 0;
    // Sets the position from the start of the file.
    virtual bool seek(std::uint64_t position) = 0;
    virtual std::optional<std::uint64_t> length() = 0;
    // Writes at the current position, finishing partial writes; returns how many
    // bytes reached the file (fewer than asked means it could not take more).
    virtual std::size_t write(std::span<const std::uint8_t> bytes) = 0;
    // Releases the handle and the lock; false when the system reported an error.
    // Calling it again does nothing and returns true.
    virtual bool close() = 0;

protected:
    File() = default;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Creates the file, or empties an existing one, for reading and writing with no
    // sharing. nullptr when it cannot be had (missing folder, not a regular file,
    // held by another process, ...).
    virtual std::unique_ptr<File> createOrReplace(const std::string& path) = 0;
    // Opens an existing file for reading and writing with no sharing, position 0.
    virtual std::unique_ptr<File> openExisting(const std::string& path) = 0;
};

// The platform's own file system (POSIX or Win32, chosen by the build).
FileSystem& platformFileSystem();

}  // namespace xolrc
