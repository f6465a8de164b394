// Short reads are finished here, so that only a read of nothing means the end of the file.
#include "read_fully.h"

namespace xolrc {

std::optional<std::size_t> readFully(File& file, std::span<std::uint8_t> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const std::optional<std::size_t> count = file.read(buffer.subspan(filled));
        if (!count) {
            return std::nullopt;
        }
        if (*count == 0) {
            break;  // the file ends here
        }
        filled += *count;
    }
    return filled;
}

}  // namespace xolrc
