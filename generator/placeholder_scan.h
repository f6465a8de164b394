// Finds a placeholder, a run of exactly `width` copies of one letter, in file bytes
// held in memory, with the same result as reading the file one byte at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace xolrc {

struct ScanResult {
    // Position just after the first letter of the run found; the placeholder
    // begins one byte before it. Empty when no run of exactly `width` was found.
    std::optional<std::size_t> mark;
    // Position where the scan stopped: after the byte that ended the run found
    // (or at the end of the bytes), or where the scan gave up.
    std::size_t stop = 0;
};

// Scans from `start` to the end of the bytes. Each byte that ends a run is consumed; a run
// that reaches the end of the bytes ends there and counts; runs of any other length are
// skipped.
ScanResult scanForPlaceholder(std::span<const std::uint8_t> bytes, std::size_t start,
                              std::uint8_t letter, std::size_t width);

}  // namespace xolrc
