// Reading a block of a file whole, however many reads the system splits it into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "file_layer.h"

namespace xolrc {

// The most the tool reads from a file at once: the whole template in one read, and a bound
// on the memory a read takes whatever the file's length.
inline constexpr std::size_t kReadBlockSize = 4096;

// Fills buffer from the file's current position. Returns how many bytes were read, which
// is fewer than buffer.size() only when the file ended first, or nullopt when a read
// failed.
std::optional<std::size_t> readFully(File& file, std::span<std::uint8_t> buffer);

}  // namespace xolrc
