// Small helpers for tests that look at files byte by byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xolrc::test {

using Bytes = std::vector<std::uint8_t>;

// The path as the UTF-8 text the generator takes.
std::string utf8Path(const std::filesystem::path& path);
// The path a UTF-8 text names.
std::filesystem::path pathFromUtf8(const std::string& text);

// The whole file; throws std::runtime_error when it cannot be read.
Bytes readFileBytes(const std::filesystem::path& path);
// The same as text.
std::string readFileText(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

Bytes bytesOf(std::string_view text);
std::span<const std::uint8_t> asSpan(std::string_view text);

// Offsets at which two equally long byte blocks differ.
std::vector<std::size_t> differingOffsets(std::span<const std::uint8_t> a,
                                          std::span<const std::uint8_t> b);

}  // namespace xolrc::test
