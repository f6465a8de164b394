// xolrc-cli's commands, `create` and `show`, behind one entry that tests call in-process.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>

#include "file_layer.h"
#include "run_template.h"

namespace xolrc::cli {

// Parses the command line (UTF-8 arguments, argv[0] the program) and runs the command,
// printing to out and err; returns one of the exit codes in exit_codes.h. `create`
// writes createTemplate (tests pass one without placeholders); `show` always checks
// files against the built-in template.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::span<const std::uint8_t> createTemplate = runTemplate());

// The same on a given file system (the fuzz targets use one in memory).
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::span<const std::uint8_t> createTemplate, FileSystem& fileSystem);

}  // namespace xolrc::cli
