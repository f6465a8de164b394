// xolrc-cli run in this process, on the real file system, with what a real process would
// print and return.
#pragma once

#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "argument_vector.h"
#include "cli_app.h"
#include "program_run.h"
#include "run_template.h"

namespace xolrc::cli::test {

inline xolrc::test::ProcessRun runInProcess(
    std::vector<std::string> arguments, const CliEnvironment& environment = {},
    std::span<const std::uint8_t> createTemplate = runTemplate()) {
    const xolrc::test::ArgumentVector argv("xolrc-cli", std::move(arguments));
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = runCli(argv.count(), argv.values(), out, err, createTemplate,
                                platformFileSystem(), environment);
    return {exitCode, out.str(), err.str()};
}

}  // namespace xolrc::cli::test
