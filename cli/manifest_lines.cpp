// Line splitting for manifests held in memory.
#include "manifest_lines.h"

namespace xolrc::cli {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}

ManifestLines::ManifestLines(std::string_view manifest, std::size_t longestLine)
    : rest_(manifest), longestLine_(longestLine) {
    if (rest_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        rest_.remove_prefix(kByteOrderMark.size());
    }
}

ManifestLines::Next ManifestLines::next(std::string_view& line) {
    if (rest_.empty()) {
        line = {};
        return Next::end;
    }
    const std::size_t feed = rest_.find('\n');
    line = rest_.substr(0, feed);
    rest_.remove_prefix(feed == std::string_view::npos ? rest_.size() : feed + 1);
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line.size() > longestLine_ ? Next::tooLong : Next::line;
}

}  // namespace xolrc::cli
