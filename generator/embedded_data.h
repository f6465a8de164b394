// Holder of an embedded block of data for the lifetime of its owner; it can write
// the block whole to a named file.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "file_layer.h"

namespace xolrc {

class EmbeddedData {
public:
    explicit EmbeddedData(std::span<const std::uint8_t> data) : data_(data.begin(), data.end()) {}

    std::span<const std::uint8_t> data() const { return data_; }
    std::size_t size() const { return data_.size(); }

    // Creates (or empties) the file with no sharing, writes the whole block in one
    // write and closes it. Throws FileError "Cannot create file <path>" or
    // "Stream write error"; the file is closed before the error leaves.
    void saveToFile(const std::string& path, FileSystem& fileSystem) const;

private:
    std::vector<std::uint8_t> data_;
};

}  // namespace xolrc
