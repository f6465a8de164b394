// The one file in memory that the generator writes for standard output.
#include "buffered_output_file.h"

#include <algorithm>
#include <memory>

namespace xolrc::cli {
namespace {

class BufferedFile final : public File {
public:
    explicit BufferedFile(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::optional<std::size_t> read(std::span<std::uint8_t> buffer) override {
        if (position_ >= bytes_.size()) {
            return 0;
        }
        const std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
        position_ += count;
        return count;
    }

    bool seek(std::uint64_t position) override {
        position_ = static_cast<std::size_t>(position);
        return true;
    }

    std::optional<std::uint64_t> length() override { return bytes_.size(); }

    std::size_t write(std::span<const std::uint8_t> bytes) override {
        const std::size_t end = position_ + bytes.size();
        if (bytes_.size() < end) {
            bytes_.resize(end);
        }
        std::copy(bytes.begin(), bytes.end(),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
        position_ = end;
        return bytes.size();
    }

    bool close() override { return true; }

    // There is one file, so it is always the one written.
    FileIdentity identity() const override { return {0, 1}; }

private:
    std::vector<std::uint8_t>& bytes_;
    std::size_t position_ = 0;
};

}  // namespace

OpenedFile BufferedOutputFile::createOrReplace(const std::string&) {
    created_ = true;
    bytes_.clear();
    return {std::make_unique<BufferedFile>(bytes_), {}};
}

OpenedFile BufferedOutputFile::openExisting(const std::string&) {
    if (!created_) {
        return {nullptr, "not created"};
    }
    return {std::make_unique<BufferedFile>(bytes_), {}};
}

OpenedFile BufferedOutputFile::openForReading(const std::string& path) {
    return openExisting(path);
}

}  // namespace xolrc::cli
