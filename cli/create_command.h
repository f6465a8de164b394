// xolrc-cli create: one run program to a file or to standard output.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "cli_app.h"
#include "file_layer.h"
#include "messages.h"

namespace xolrc::cli {

struct CreateRequest {
    std::string program;
    std::string cmdLine;
    std::string output;  // "-" is standard output
    // The options as the user wrote them, for messages.
    std::string programSpelling = "--program";
    std::string cmdLineSpelling = "--cmdline";
    std::string outputSpelling = "--output";
};

// The text as a run program stores it, or, in reason, why a run program cannot hold it
// ("--program is 41 characters long; ..."); label names the text in the reason.
std::optional<std::string> runProgramText(const std::string& label, const std::string& utf8,
                                          std::size_t width, std::string& reason);

// Writes the run program; returns 0, 1 (the template lacks a placeholder), 2 or 64.
int runCreate(const CreateRequest& request, std::span<const std::uint8_t> createTemplate,
              FileSystem& fileSystem, std::ostream& out, const CliEnvironment& environment,
              const Messages& messages);

}  // namespace xolrc::cli
