// Line and field splitting for manifests held in memory.
#include "manifest_lines.h"

namespace xolrc::cli {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}

ManifestLines::ManifestLines(std::string_view manifest, std::size_t longestLine, bool utf8)
    : rest_(manifest), longestLine_(longestLine) {
    if (utf8 && rest_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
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

std::vector<std::string_view> manifestFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

}  // namespace xolrc::cli
