// What the fuzz targets share: taking an input apart, the injected file fault it asks for,
// and stopping loudly when an invariant breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fault_injecting_file_system.h"
#include "in_memory_file_system.h"

namespace xolrc::fuzz {

// Ends the process with the broken invariant named, so libFuzzer keeps the input.
[[noreturn]] void fail(const char* what);
inline void check(bool holds, const char* what) {
    if (!holds) {
        fail(what);
    }
}

// Reads an input from the front; past its end, bytes are 0 and texts empty.
class InputReader {
public:
    explicit InputReader(std::span<const std::uint8_t> bytes) : rest_(bytes) {}
    std::uint8_t byte();
    std::uint16_t word();  // little-endian
    std::string text(std::size_t length);
    std::span<const std::uint8_t> rest() const { return rest_; }

private:
    std::span<const std::uint8_t> rest_;
};

// One byte of the input names the file fault: bits 0-4 the call to fail (0: none), bit 5
// from then on rather than once, bit 6 a short read or write rather than an error.
void injectFault(std::uint8_t plan, test::FaultInjectingFileSystem& fileSystem);

// Files in memory, reached through the fault-injecting layer with the fault planned.
struct FaultyDisk {
    explicit FaultyDisk(std::uint8_t faultPlan) { injectFault(faultPlan, files); }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    bool allClosed() const { return files.openHandles() == 0 && disk.openFiles() == 0; }

    test::InMemoryFileSystem disk;
    test::FaultInjectingFileSystem files{disk};
};

// Whether the text holds anything a terminal could take as control: a C0 control other
// than the line feed, DEL, or a C1 control in UTF-8.
bool holdsTerminalControls(std::string_view text);

// Whether printed text holds what could mislead a reader, escaped as it should be: a raw
// bidirectional control (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) or U+FEFF,
// or a combining mark at the start of a line or right after an escape or a backslash.
bool holdsMisleadingCharacters(std::string_view text);

// The printed text with its escapes read back from the start: \\ a backslash, \xHH (x and
// two hex digits) the byte HH, any other backslash itself.
std::string unescaped(std::string_view printed);

}  // namespace xolrc::fuzz
