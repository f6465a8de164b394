// A FileSystem that keeps its files in memory, with the locks of the real ones: a file
// held for writing cannot be opened again, one held for reading only by other readers.
// It lets the fuzz targets and tests run the tool's file work without touching a disk.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "file_layer.h"

namespace xolrc::test {

class InMemoryFileSystem final : public FileSystem {
public:
    // The file's bytes, or nullopt when there is no file of that name.
    std::optional<std::vector<std::uint8_t>> contents(const std::string& path) const;
    void setContents(const std::string& path, std::vector<std::uint8_t> bytes);
    // The names of all files, in order.
    std::vector<std::string> names() const;
    // Files opened and not closed yet.
    int openFiles() const { return openFiles_; }

    OpenedFile createOrReplace(const std::string& path) override;
    OpenedFile openExisting(const std::string& path) override;
    OpenedFile openForReading(const std::string& path) override;

    struct Node {
        std::vector<std::uint8_t> bytes;
        int readers = 0;
        bool writer = false;
        std::uint64_t number = 0;  // the file's identity, one per file made
    };

private:
    friend class InMemoryFile;
    OpenedFile open(const std::shared_ptr<Node>& node, bool writing);
    // The file of that name, made empty when there is none.
    std::shared_ptr<Node>& nodeNamed(const std::string& path);

    std::map<std::string, std::shared_ptr<Node>> files_;
    int openFiles_ = 0;
    std::uint64_t filesMade_ = 0;
};

}  // namespace xolrc::test
