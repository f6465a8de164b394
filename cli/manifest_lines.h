// Takes a manifest held whole in memory apart line by line, with a bound on the length of a
// line, and a line into its fields. The lines and fields are views into the one copy the
// check and the writing both read.
//
// Both work on the bytes: the separators are ASCII control characters, which no byte of a
// multibyte character is in any character set a locale takes, so every field is the bytes
// as written, whatever set its texts are in.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace xolrc::cli {

class ManifestLines {
public:
    enum class Next { line, tooLong, end };

    // In a UTF-8 manifest a byte order mark at the start (as Notepad writes it) is no part
    // of the first line; in another set those bytes are characters of the line.
    ManifestLines(std::string_view manifest, std::size_t longestLine, bool utf8);

    // The next line without its line feed (and without a carriage return before it); the
    // last line needs no line feed. A line longer than longestLine is given as tooLong.
    Next next(std::string_view& line);
    std::size_t lineNumber() const { return lineNumber_; }

private:
    std::string_view rest_;
    std::size_t longestLine_;
    std::size_t lineNumber_ = 0;
};

// The line's fields, split at each tab.
std::vector<std::string_view> manifestFields(std::string_view line);

}  // namespace xolrc::cli
