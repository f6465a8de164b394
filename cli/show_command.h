// xolrc-cli show: the texts of one or more run programs, as lines for a person or as JSON
// Lines for a script.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "file_layer.h"
#include "messages.h"

namespace xolrc::cli {

struct ShowRequest {
    std::vector<std::string> files;  // "-" is standard input
    bool json = false;
};

// Prints each file's result; returns the worst exit code of them (0, 1 or 2).
int runShow(const ShowRequest& request, FileSystem& fileSystem, std::istream* in, std::ostream& out,
            const Messages& messages);

}  // namespace xolrc::cli
