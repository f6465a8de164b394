// A file system of one file in memory, for the run program that goes to standard output:
// the generator writes it there exactly as it writes a file, and the bytes are then
// copied out whole. A pipe cannot be reopened, checked or held as a file is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "file_layer.h"

namespace xolrc::cli {

class BufferedOutputFile final : public FileSystem {
public:
    OpenedFile createOrReplace(const std::string& path) override;
    OpenedFile openExisting(const std::string& path) override;
    OpenedFile openForReading(const std::string& path) override;

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    bool created_ = false;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace xolrc::cli
