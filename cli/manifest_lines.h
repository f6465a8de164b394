// Reads a manifest line by line from any source of bytes, in blocks, with a bound on the
// length of a line, so that memory stays the same however long the manifest is.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace xolrc::cli {

class ManifestLines {
public:
    // Fills the buffer with the next bytes; 0 at the end, nullopt when reading failed.
    using Read = std::function<std::optional<std::size_t>(std::span<char>)>;
    enum class Next { line, tooLong, end, error };

    ManifestLines(Read read, std::size_t longestLine)
        : read_(std::move(read)), longestLine_(longestLine) {}

    // The next line without its line feed (and without a carriage return before it). A
    // line longer than longestLine is skipped to its end and given as tooLong.
    Next next(std::string& line);
    // Starts again from the first line with another source (the same bytes read again).
    void restart(Read read);
    std::size_t lineNumber() const { return lineNumber_; }

private:
    bool fill();

    Read read_;
    std::size_t longestLine_;
    std::array<char, std::size_t{64} * 1024> buffer_{};
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool failed_ = false;
    std::size_t lineNumber_ = 0;
};

}  // namespace xolrc::cli
