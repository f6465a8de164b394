// The exit codes of xolrc-cli, one name per kind of ending.
#pragma once

namespace xolrc::cli {

inline constexpr int kExitSuccess = 0;
// create: the template lacks a placeholder; show: the file is no run program.
inline constexpr int kExitPlaceholderNotFound = 1;
inline constexpr int kExitNotARunProgram = 1;
// A file that cannot be created, opened, read or fully written.
inline constexpr int kExitFileError = 2;
// Bad options, or a text that a run program cannot hold (EX_USAGE of sysexits).
inline constexpr int kExitUsage = 64;
// Standard output could not take what the command printed (EX_IOERR of sysexits).
inline constexpr int kExitOutputError = 74;
// Anything unforeseen, such as running out of memory (EX_SOFTWARE of sysexits).
inline constexpr int kExitInternalError = 70;

}  // namespace xolrc::cli
