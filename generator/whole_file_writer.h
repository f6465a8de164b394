// Writes a block of bytes as the whole content of a file: create or empty it with no
// sharing, one write, close.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "file_layer.h"

namespace xolrc {

// Gives which file was written. Throws FileError "Cannot create file <path>" or "Stream
// write error"; the file is closed before either leaves.
FileIdentity writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                            FileSystem& fileSystem);

}  // namespace xolrc
