// The page's file layer: files in memory. A browser gives a page no file it may open and
// reopen by name, so the generator writes the run program here, and the page hands the
// finished bytes to the browser's save step.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "file_layer.h"

namespace xolrc::web {

class MemoryFileSystem final : public FileSystem {
public:
    MemoryFileSystem() = default;
    MemoryFileSystem(const MemoryFileSystem&) = delete;
    MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;
    ~MemoryFileSystem() override = default;

    // The file's bytes, or nullopt when there is no file of that name.
    std::optional<std::vector<std::uint8_t>> contents(const std::string& path) const;

    OpenedFile createOrReplace(const std::string& path) override;
    OpenedFile openExisting(const std::string& path) override;
    OpenedFile openForReading(const std::string& path) override;

    // One file: its bytes, whether a handle holds it for writing, how many for reading, and
    // its number, which is its identity.
    struct Node {
        std::vector<std::uint8_t> bytes;
        bool writer = false;
        int readers = 0;
        std::uint64_t number = 0;
    };

private:
    OpenedFile open(const std::shared_ptr<Node>& node, bool writing);

    std::map<std::string, std::shared_ptr<Node>> files_;
    std::uint64_t filesMade_ = 0;
};

}  // namespace xolrc::web
