// The placeholder scan over bytes in memory.
#include "placeholder_scan.h"

namespace xolrc {

ScanResult scanForPlaceholder(std::span<const std::uint8_t> bytes, std::size_t start,
                              std::uint8_t letter, std::size_t width) {
    const std::size_t end = bytes.size();
    std::size_t position = start;
    while (position < end) {
        if (bytes[position++] != letter) {
            continue;
        }
        const std::size_t mark = position;
        std::size_t runLength = 1;
        // The byte that ends the run is read and not looked at again.
        while (position < end) {
            if (bytes[position++] != letter) {
                break;
            }
            ++runLength;
        }
        if (runLength == width) {
            return {mark, position};
        }
    }
    return {std::nullopt, position};
}

}  // namespace xolrc
