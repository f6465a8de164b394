// Files in memory with the file layer's holds: a file held for writing opens for nobody
// else, one held for reading only for other readers.
#include "memory_file_system.h"

#include <algorithm>
#include <utility>

#include "file_error.h"

namespace xolrc::web {
namespace {

constexpr const char* kNoSuchFile = "No such file or directory";

class MemoryFile final : public File {
public:
    MemoryFile(std::shared_ptr<MemoryFileSystem::Node> node, bool writable)
        : node_(std::move(node)), writable_(writable) {
        if (writable_) {
            node_->writer = true;
        } else {
            ++node_->readers;
        }
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile() override { close(); }

    std::optional<std::size_t> read(std::span<std::uint8_t> buffer) override {
        const std::vector<std::uint8_t>& bytes = node_->bytes;
        if (!open_) {
            return std::nullopt;
        }
        if (position_ >= bytes.size()) {
            return 0;
        }
        const std::size_t count = std::min<std::size_t>(
            buffer.size(), bytes.size() - static_cast<std::size_t>(position_));
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
        position_ += count;
        return count;
    }

    bool seek(std::uint64_t position) override {
        position_ = position;
        return open_;
    }

    std::optional<std::uint64_t> length() override {
        if (!open_) {
            return std::nullopt;
        }
        return node_->bytes.size();
    }

    std::size_t write(std::span<const std::uint8_t> bytes) override {
        if (!writable_ || !open_) {
            return 0;
        }
        std::vector<std::uint8_t>& content = node_->bytes;
        const auto end = static_cast<std::size_t>(position_) + bytes.size();
        if (content.size() < end) {
            content.resize(end);  // a gap left by a seek past the end reads as zeros
        }
        std::copy(bytes.begin(), bytes.end(),
                  content.begin() + static_cast<std::ptrdiff_t>(position_));
        position_ = end;
        return bytes.size();
    }

    bool close() override {
        if (!open_) {
            return true;
        }
        open_ = false;
        if (writable_) {
            node_->writer = false;
        } else {
            --node_->readers;
        }
        return true;
    }

    FileIdentity identity() const override { return {0, node_->number}; }

private:
    std::shared_ptr<MemoryFileSystem::Node> node_;
    bool writable_;
    bool open_ = true;
    std::uint64_t position_ = 0;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> MemoryFileSystem::contents(const std::string& path) const {
    const auto found = files_.find(path);
    if (found == files_.end()) {
        return std::nullopt;
    }
    return found->second->bytes;
}

OpenedFile MemoryFileSystem::open(const std::shared_ptr<Node>& node, bool writing) {
    if (node->writer || (writing && node->readers > 0)) {
        return {nullptr, kHeldByAnotherProgram};
    }
    return {std::make_unique<MemoryFile>(node, writing), {}};
}

OpenedFile MemoryFileSystem::createOrReplace(const std::string& path) {
    if (path.empty()) {
        return {nullptr, kNoSuchFile};
    }
    std::shared_ptr<Node>& node = files_[path];
    if (!node) {
        node = std::make_shared<Node>();
        node->number = ++filesMade_;
    }
    OpenedFile opened = open(node, true);
    if (opened.file) {
        node->bytes.clear();  // emptied only once it is held
    }
    return opened;
}

OpenedFile MemoryFileSystem::openExisting(const std::string& path) {
    const auto found = files_.find(path);
    if (found == files_.end()) {
        return {nullptr, kNoSuchFile};
    }
    return open(found->second, true);
}

OpenedFile MemoryFileSystem::openForReading(const std::string& path) {
    const auto found = files_.find(path);
    if (found == files_.end()) {
        return {nullptr, kNoSuchFile};
    }
    return open(found->second, false);
}

}  // namespace xolrc::web
