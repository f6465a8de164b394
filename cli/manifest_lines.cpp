// Block-wise line reading for manifests.
#include "manifest_lines.h"

#include <algorithm>

namespace xolrc::cli {

bool ManifestLines::fill() {
    if (failed_) {
        return false;
    }
    const std::optional<std::size_t> count = read_(buffer_);
    if (!count) {
        failed_ = true;
        return false;
    }
    position_ = 0;
    filled_ = *count;
    return filled_ > 0;
}

ManifestLines::Next ManifestLines::next(std::string& line) {
    line.clear();
    bool tooLong = false;
    bool any = false;
    for (;;) {
        if (position_ == filled_ && !fill()) {
            if (failed_) {
                return Next::error;
            }
            if (!any) {
                return Next::end;
            }
            break;  // a last line without a line feed
        }
        any = true;
        const char* const start = buffer_.data() + position_;
        const char* const stop = buffer_.data() + filled_;
        const char* const feed = std::find(start, stop, '\n');
        if (!tooLong) {
            const auto piece = static_cast<std::size_t>(feed - start);
            if (line.size() + piece > longestLine_) {
                tooLong = true;
                line.clear();
            } else {
                line.append(start, piece);
            }
        }
        position_ = static_cast<std::size_t>(feed - buffer_.data());
        if (feed != stop) {
            ++position_;  // past the line feed
            break;
        }
    }
    ++lineNumber_;
    if (tooLong) {
        return Next::tooLong;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return Next::line;
}

void ManifestLines::restart(Read read) {
    read_ = std::move(read);
    position_ = 0;
    filled_ = 0;
    failed_ = false;
    lineNumber_ = 0;
}

}  // namespace xolrc::cli
