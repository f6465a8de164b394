// xolrc-cli create --batch: many run programs from a manifest, every line checked before
// any file is written.
//
// A manifest line is OUTPUT<TAB>PROGRAM<TAB>CMDLINE; blank lines and lines that start with
// "#" are skipped, and a carriage return before the line feed is dropped. OUTPUT is a file
// name, the bytes the system is given; the texts are UTF-8, or on standard input in the
// terminal's character set. The
// manifest is read once, whole, into memory; the check and the writing both take their lines
// from that copy, so a manifest changed or cut meanwhile changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <span>
#include <string>

#include "file_layer.h"
#include "messages.h"
#include "terminal_charset.h"

namespace xolrc::cli {

// Lines longer than this are refused rather than read whole.
inline constexpr std::size_t kLongestManifestLine = std::size_t{64} * 1024;

struct BatchRequest {
    std::string manifest;       // "-" is standard input
    bool showProgress = false;  // a progress line on standard error (a terminal)
    // The character set of the texts typed or piped in on standard input, the terminal's;
    // none: UTF-8. A manifest file's texts are UTF-8 always.
    const TerminalCharset* standardInputCharset = nullptr;
};

// Returns 64 when a line is refused (nothing written), else the worst of the lines' exit
// codes (0, 1 or 2).
int runBatch(const BatchRequest& request, std::span<const std::uint8_t> createTemplate,
             FileSystem& fileSystem, std::istream* in, std::ostream& out, const Messages& messages);

}  // namespace xolrc::cli
