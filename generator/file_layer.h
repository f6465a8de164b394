// The one seam through which the tool touches files: create-or-replace and open-existing,
// both for reading and writing and held exclusively, and open-for-reading, held against
// writers; then read, position, length, write and close on the open file, and which file it
// is. The build picks the POSIX or the Win32 implementation; tests wrap it to inject faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace xolrc {

// Which file an open handle holds, as the system tells files apart whatever names lead to
// them: the device or volume and the file's number on it (st_dev and st_ino on POSIX, the
// volume serial number and the file index on Win32).
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// An open file, held until it is closed. The destructor closes it if close() was not
// called, so no path leaks the handle.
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
    // The length of the file as it was when it was held; asked before any write of its own.
    virtual std::optional<std::uint64_t> length() = 0;
    // Writes at the current position, finishing partial writes; returns how many
    // bytes reached the file (fewer than asked means it could not take more; a file
    // opened for reading takes none).
    virtual std::size_t write(std::span<const std::uint8_t> bytes) = 0;
    // Releases the handle and the lock; false when the system reported an error.
    // Calling it again does nothing and returns true.
    virtual bool close() = 0;
    // The system's reason for the last read, write or close that failed or took fewer
    // bytes ("No space left on device"), for messages that add it to their own text; empty
    // when the system gave none.
    virtual std::string lastProblem() const { return {}; }
    // Which file this is, as found when it was opened; it stays known after close().
    virtual FileIdentity identity() const = 0;

protected:
    File() = default;
};

// What a name leads to, found without opening anything, so that two names can be told to
// reach one file or two before any is written.
struct NameLookup {
    enum class Kind {
        regularFile,  // identity: the file's
        missing,      // identity: the folder it would be made in; name: its name there
        folder,       // identity: the folder's
        otherKind,    // a FIFO, socket or device
        unknown,      // cannot be looked at (a folder on the way missing, no access, ...)
        unencodable,  // the system cannot take the name; problem says why
    };
    Kind kind = Kind::unknown;
    FileIdentity identity;
    // For missing: the last name as the folder compares names (on Windows in one letter case).
    std::string name;
    std::string problem;
};

// What a look-up of a new name found of the folder it would be made in, kept by a caller that
// looks up many names one after another, so that the next new name in a folder of the same
// spelling costs no second look at the folder. The look-ups are then of one moment no less
// than separate ones are: each name is still looked at, and a folder another program
// changes in between is the write's to find (its file's identity), as it is without this.
struct FolderSeen {
    std::string folder;
    FileIdentity identity;
};

// What an open gives: the file, or why there is none.
struct OpenedFile {
    std::unique_ptr<File> file;
    // The system's reason when there is no file ("Permission denied", "held by another
    // program", ...), for messages that add it to their own text; may be empty.
    std::string problem;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // createOrReplace and openForReading refuse a path that is no regular file (a device, a
    // FIFO, a socket, a folder) on what the path is, before they open anything, since
    // opening a device can have effects of its own; every open checks the opened file once
    // more for a path changed in between.
    //
    // Creates the file, or empties an existing one, for reading and writing with no
    // sharing. No file when it cannot be had (missing folder, not a regular file, held
    // by another program, ...); a file another program holds is left as it is.
    virtual OpenedFile createOrReplace(const std::string& path) = 0;
    // Opens an existing file for reading and writing with no sharing, position 0: step two's
    // reopen of the file createOrReplace has just made, so the path may be opened without a
    // look first (only another program changing it since could make it no regular file, and
    // a look could not keep that program out); what is opened is still checked.
    virtual OpenedFile openExisting(const std::string& path) = 0;
    // Opens an existing regular file for reading, position 0. Other readers may share it;
    // a program that holds it for writing keeps it from being opened.
    virtual OpenedFile openForReading(const std::string& path) = 0;
    // What the name leads to, as an open would resolve it (symbolic links and ".." as the
    // system follows them); unknown where the file system cannot tell.
    virtual NameLookup lookUp(const std::string& path) {
        static_cast<void>(path);
        return {};
    }
    // The same, using and keeping what was seen of the last new name's folder.
    virtual NameLookup lookUpInTurn(const std::string& path, FolderSeen& lastFolder) {
        static_cast<void>(lastFolder);
        return lookUp(path);
    }
    // Whether a name that does not exist yet would be made in a folder that finds names in
    // any ASCII letter case (FAT, exFAT, a casefolded folder), so that two new names that
    // differ only so are one file; false where the file system cannot tell (and where
    // lookUp already gives names in one letter case, as on Windows).
    virtual bool namesFoldCase(const std::string& path) {
        static_cast<void>(path);
        return false;
    }
};

// The platform's own file system (POSIX or Win32, chosen by the build).
FileSystem& platformFileSystem();

}  // namespace xolrc
