// Takes a manifest held whole in memory apart line by line, with a bound on the length of a
// line. The lines are views into the one copy the check and the writing both read.
#pragma once

#include <cstddef>
#include <string_view>

namespace xolrc::cli {

class ManifestLines {
public:
    enum class Next { line, tooLong, end };

    // A UTF-8 byte order mark at the start (as Notepad writes it) is no part of the first
    // line.
    ManifestLines(std::string_view manifest, std::size_t longestLine);

    // The next line without its line feed (and without a carriage return before it); the
    // last line needs no line feed. A line longer than longestLine is given as tooLong.
    Next next(std::string_view& line);
    std::size_t lineNumber() const { return lineNumber_; }

private:
    std::string_view rest_;
    std::size_t longestLine_;
    std::size_t lineNumber_ = 0;
};

}  // namespace xolrc::cli
