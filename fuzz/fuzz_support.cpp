// Input reading, fault plans and invariant failures for the fuzz targets.
#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace xolrc::fuzz {

void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

std::uint8_t InputReader::byte() {
    if (rest_.empty()) {
        return 0;
    }
    const std::uint8_t value = rest_.front();
    rest_ = rest_.subspan(1);
    return value;
}

std::uint16_t InputReader::word() {
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
}

std::string InputReader::text(std::size_t length) {
    length = std::min(length, rest_.size());
    std::string value(rest_.begin(), rest_.begin() + static_cast<std::ptrdiff_t>(length));
    rest_ = rest_.subspan(length);
    return value;
}

void injectFault(std::uint8_t plan, test::FaultInjectingFileSystem& fileSystem) {
    const std::size_t call = plan & 0x1Fu;
    if (call == 0) {
        return;
    }
    fileSystem.failCall(call,
                        (plan & 0x20u) != 0 ? test::FaultMode::fromThenOn : test::FaultMode::once,
                        (plan & 0x40u) != 0 ? test::FaultKind::shorten : test::FaultKind::fail);
}

bool holdsTerminalControls(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
            return true;
        }
        if (byte == 0xC2 && i + 1 < text.size() &&
            (static_cast<std::uint8_t>(text[i + 1]) & 0xE0u) == 0x80u) {
            return true;
        }
    }
    return false;
}

}  // namespace xolrc::fuzz
