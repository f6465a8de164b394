// The fault-injecting file layer: each call is counted and recorded, and the chosen
// one fails or comes up short the way a real system call would.
#include "fault_injecting_file_system.h"

#include <utility>

namespace xolrc::test {

const char* fileCallName(FileCall call) {
    switch (call) {
        case FileCall::createOrReplace:
            return "createOrReplace";
        case FileCall::openExisting:
            return "openExisting";
        case FileCall::openForReading:
            return "openForReading";
        case FileCall::read:
            return "read";
        case FileCall::seek:
            return "seek";
        case FileCall::length:
            return "length";
        case FileCall::write:
            return "write";
        case FileCall::close:
            return "close";
    }
    return "?";
}

std::ostream& operator<<(std::ostream& out, FileCall call) {
    return out << fileCallName(call);
}

class FaultInjectingFile final : public File {
public:
    FaultInjectingFile(FaultInjectingFileSystem& owner, std::unique_ptr<File> inner, int handle)
        : owner_(owner), inner_(std::move(inner)), handle_(handle) {
        ++owner_.openHandles_;
    }
    ~FaultInjectingFile() override { release(); }

    std::optional<std::size_t> read(std::span<std::uint8_t> buffer) override {
        const bool fails = record(FileCall::read, buffer.size());
        hadRead_ = true;
        if (!fails) {
            return inner_->read(buffer);
        }
        if (owner_.faultKind() == FaultKind::fail) {
            return std::nullopt;
        }
        return inner_->read(buffer.first(buffer.size() / 2));
    }

    bool seek(std::uint64_t position) override {
        return !record(FileCall::seek, position) && inner_->seek(position);
    }

    std::optional<std::uint64_t> length() override {
        if (record(FileCall::length, 0)) {
            return std::nullopt;
        }
        return inner_->length();
    }

    std::size_t write(std::span<const std::uint8_t> bytes) override {
        const bool fails = record(FileCall::write, bytes.size());
        hadWrite_ = true;
        if (!fails) {
            return inner_->write(bytes);
        }
        // A disk that fills up takes part of the bytes before it refuses more.
        return inner_->write(bytes.first(bytes.size() / 2));
    }

    // An injected fault has no reason of the system's; a real one below it keeps its own.
    std::string lastProblem() const override { return inner_ ? inner_->lastProblem() : ""; }
    // Known from the open, as in the real layers, so no call of its own that could fail.
    FileIdentity identity() const override { return inner_->identity(); }

    bool close() override {
        if (!open_) {
            return true;  // a second close does nothing, as the interface says
        }
        const bool fails = record(FileCall::close, 0);
        // A close that reports an error still releases the handle.
        const bool closed = release();
        return !fails && closed;
    }

private:
    bool record(FileCall call, std::uint64_t argument) {
        return owner_.recordCall(call, handle_, argument, hadRead_, hadWrite_);
    }

    bool release() {
        if (!open_) {
            return true;
        }
        open_ = false;
        --owner_.openHandles_;
        return inner_->close();
    }

    FaultInjectingFileSystem& owner_;
    std::unique_ptr<File> inner_;
    int handle_;
    bool open_ = true;
    bool hadRead_ = false;
    bool hadWrite_ = false;
};

std::optional<FileCallRecord> FaultInjectingFileSystem::firstFault() const {
    for (const FileCallRecord& record : calls_) {
        if (record.failed) {
            return record;
        }
    }
    return std::nullopt;
}

bool FaultInjectingFileSystem::recordCall(FileCall call, int handle, std::uint64_t argument,
                                          bool hadRead, bool hadWrite) {
    const std::size_t number = calls_.size() + 1;
    const bool fails =
        failAt_ != 0 && (number == failAt_ || (mode_ == FaultMode::fromThenOn && number > failAt_));
    calls_.push_back({call, handle, argument, hadRead, hadWrite, fails});
    return fails;
}

OpenedFile FaultInjectingFileSystem::open(FileCall call, const std::string& path) {
    const int handle = handlesGiven_ + 1;
    if (recordCall(call, handle, 0, false, false)) {
        return {nullptr, "injected fault"};
    }
    OpenedFile inner = call == FileCall::createOrReplace ? inner_.createOrReplace(path)
                       : call == FileCall::openExisting  ? inner_.openExisting(path)
                                                         : inner_.openForReading(path);
    if (!inner.file) {
        return inner;
    }
    handlesGiven_ = handle;
    return {std::make_unique<FaultInjectingFile>(*this, std::move(inner.file), handle), {}};
}

OpenedFile FaultInjectingFileSystem::createOrReplace(const std::string& path) {
    return open(FileCall::createOrReplace, path);
}

OpenedFile FaultInjectingFileSystem::openExisting(const std::string& path) {
    return open(FileCall::openExisting, path);
}

OpenedFile FaultInjectingFileSystem::openForReading(const std::string& path) {
    return open(FileCall::openForReading, path);
}

}  // namespace xolrc::test
