// Files in memory: a byte vector per name, a position per open file, and the locks.
#include "in_memory_file_system.h"

#include <algorithm>
#include <utility>

#include "file_error.h"

namespace xolrc::test {

class InMemoryFile final : public File {
public:
    InMemoryFile(InMemoryFileSystem& owner, std::shared_ptr<InMemoryFileSystem::Node> node,
                 bool writable)
        : owner_(owner), node_(std::move(node)), writable_(writable) {
        ++owner_.openFiles_;
        if (writable_) {
            node_->writer = true;
        } else {
            ++node_->readers;
        }
    }
    ~InMemoryFile() override { close(); }

    std::optional<std::size_t> read(std::span<std::uint8_t> buffer) override {
        const std::vector<std::uint8_t>& bytes = node_->bytes;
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
        return true;
    }

    std::optional<std::uint64_t> length() override { return node_->bytes.size(); }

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

    FileIdentity identity() const override { return {0, node_->number}; }

    bool close() override {
        if (!open_) {
            return true;
        }
        open_ = false;
        --owner_.openFiles_;
        if (writable_) {
            node_->writer = false;
        } else {
            --node_->readers;
        }
        return true;
    }

private:
    InMemoryFileSystem& owner_;
    std::shared_ptr<InMemoryFileSystem::Node> node_;
    bool writable_;
    bool open_ = true;
    std::uint64_t position_ = 0;
};

std::optional<std::vector<std::uint8_t>> InMemoryFileSystem::contents(
    const std::string& path) const {
    const auto found = files_.find(path);
    if (found == files_.end()) {
        return std::nullopt;
    }
    return found->second->bytes;
}

std::vector<std::string> InMemoryFileSystem::names() const {
    std::vector<std::string> result;
    for (const auto& entry : files_) {
        result.push_back(entry.first);
    }
    return result;
}

void InMemoryFileSystem::setContents(const std::string& path, std::vector<std::uint8_t> bytes) {
    std::shared_ptr<Node>& node = nodeNamed(path);
    node->bytes = std::move(bytes);
}

std::shared_ptr<InMemoryFileSystem::Node>& InMemoryFileSystem::nodeNamed(const std::string& path) {
    std::shared_ptr<Node>& node = files_[path];
    if (!node) {
        node = std::make_shared<Node>();
        node->number = ++filesMade_;
    }
    return node;
}

OpenedFile InMemoryFileSystem::open(const std::shared_ptr<Node>& node, bool writing) {
    if (node->writer || (writing && node->readers > 0)) {
        return {nullptr, kHeldByAnotherProgram};
    }
    return {std::make_unique<InMemoryFile>(*this, node, writing), {}};
}

OpenedFile InMemoryFileSystem::createOrReplace(const std::string& path) {
    if (path.empty()) {
        return {nullptr, "No such file or directory"};
    }
    const std::shared_ptr<Node>& node = nodeNamed(path);
    OpenedFile opened = open(node, true);
    if (opened.file) {
        node->bytes.clear();  // emptied only once it is held
    }
    return opened;
}

OpenedFile InMemoryFileSystem::openExisting(const std::string& path) {
    const auto found = files_.find(path);
    if (found == files_.end()) {
        return {nullptr, "No such file or directory"};
    }
    return open(found->second, true);
}

OpenedFile InMemoryFileSystem::openForReading(const std::string& path) {
    const auto found = files_.find(path);
    if (found == files_.end()) {
        return {nullptr, "No such file or directory"};
    }
    return open(found->second, false);
}

}  // namespace xolrc::test
