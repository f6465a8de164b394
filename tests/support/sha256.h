// SHA-256 (FIPS 180-4) of a byte block, for tests that pin data by a fixed digest.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace xolrc::test {

// The digest as 64 lower-case hexadecimal digits, as sha256sum prints it.
std::string sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace xolrc::test
