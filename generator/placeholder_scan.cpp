// The placeholder scan over bytes in memory.
#include "placeholder_scan.h"

#include <cstring>

namespace xolrc {

ScanResult scanForPlaceholder(std::span<const std::uint8_t> bytes, std::size_t start,
                              std::uint8_t letter, std::size_t width) {
    const std::size_t end = bytes.size();
    std::size_t position = start;
    while (position < end) {
        // Bytes other than the letter are only passed over, so the next letter is looked up
        // whole (memchr compares many bytes at a time); it ends where one byte a time would.
        const auto* const letterFound = static_cast<const std::uint8_t*>(
            std::memchr(bytes.data() + position, letter, end - position));
        if (letterFound == nullptr) {
            return {std::nullopt, end};
        }
        position = static_cast<std::size_t>(letterFound - bytes.data()) + 1;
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
