// show's file names with * and ? matched in their folder, as Windows programs match them
// (the C run-time's wildcard arguments): FindFirstFileW's matches, files only, in order of
// name; a name that matches nothing is kept as it is, so that its error names it.
#pragma once

#include <string>
#include <vector>

namespace xolrc::cli {

std::vector<std::string> matchedWildcards(const std::string& utf8Name);

}  // namespace xolrc::cli
