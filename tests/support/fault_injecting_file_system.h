// A FileSystem that wraps another one, counts every file call the tool makes, can make
// the Nth call fail or come up short (once, or that call and all after it) and keeps
// track of the handles still open, in the manner of an I/O fault simulator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "file_layer.h"

namespace xolrc::test {

enum class FileCall {
    createOrReplace,
    openExisting,
    openForReading,
    read,
    seek,
    length,
    write,
    close
};

const char* fileCallName(FileCall call);
std::ostream& operator<<(std::ostream& out, FileCall call);

struct FileCallRecord {
    FileCall call;
    // Which handle the call went to, counted from 1 in opening order; for a create
    // or open it is the handle the call would give.
    int handle = 0;
    // The position of a seek, the size of a read or a write; 0 otherwise.
    std::uint64_t argument = 0;
    // What had happened on the handle before this call.
    bool handleHadRead = false;
    bool handleHadWrite = false;
    bool failed = false;
};

enum class FaultMode {
    once,        // only the chosen call fails
    fromThenOn,  // the chosen call and every later one fail
};

enum class FaultKind {
    // The call reports an error: an open gives no file, a read or a length nothing, a seek
    // or a close false; a write takes the first half of its bytes and no more, as a disk
    // that fills up does.
    fail,
    // The call does part of its work: a read gives the first half of what was asked
    // (rounded down, so a read of one byte finds the end of the file), a write takes
    // half; other calls fail as above.
    shorten,
};

// The wrapper must outlive every file it hands out.
class FaultInjectingFileSystem final : public FileSystem {
public:
    explicit FaultInjectingFileSystem(FileSystem& inner) : inner_(inner) {}

    // Makes call number `n` (counted from 1) fail or come up short; 0 means no call does.
    void failCall(std::size_t n, FaultMode mode = FaultMode::once,
                  FaultKind kind = FaultKind::fail) {
        failAt_ = n;
        mode_ = mode;
        kind_ = kind;
    }
    FaultKind faultKind() const { return kind_; }

    const std::vector<FileCallRecord>& calls() const { return calls_; }
    // The first call that was made to fail, if any.
    std::optional<FileCallRecord> firstFault() const;
    // Handles handed out and neither closed nor destroyed yet.
    int openHandles() const { return openHandles_; }

    OpenedFile createOrReplace(const std::string& path) override;
    OpenedFile openExisting(const std::string& path) override;
    OpenedFile openForReading(const std::string& path) override;
    // Looking a name up opens nothing, so it is neither counted nor failed.
    NameLookup lookUp(const std::string& path) override { return inner_.lookUp(path); }
    bool namesFoldCase(const std::string& path) override { return inner_.namesFoldCase(path); }

private:
    friend class FaultInjectingFile;

    // Records the call and says whether it is to fail.
    bool recordCall(FileCall call, int handle, std::uint64_t argument, bool hadRead, bool hadWrite);
    OpenedFile open(FileCall call, const std::string& path);

    FileSystem& inner_;
    std::size_t failAt_ = 0;
    FaultMode mode_ = FaultMode::once;
    FaultKind kind_ = FaultKind::fail;
    std::vector<FileCallRecord> calls_;
    int handlesGiven_ = 0;
    int openHandles_ = 0;
};

}  // namespace xolrc::test
