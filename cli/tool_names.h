// The names xolrc-cli gives and takes: its own, first in every message and the help, and
// the file name that stands for standard input or output.
#pragma once

namespace xolrc::cli {

inline constexpr const char* kToolName = "xolrc-cli";
// "-" as FILE, OUTPUT or MANIFEST: standard input (show, --batch) or output (-o).
inline constexpr const char* kStandardStreamName = "-";

}  // namespace xolrc::cli
