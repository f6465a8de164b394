// A tip's lines, broken at spaces.
#include "hint_wrap.h"

namespace xolrc {

std::vector<std::string> hintLines(std::string_view text, int maxWidth,
                                   const std::function<int(std::string_view)>& widthOf) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t space = text.find(' ', start);
        const std::size_t end = space == std::string_view::npos ? text.size() : space;
        const std::string_view word = text.substr(start, end - start);
        if (line.empty()) {
            line = word;
        } else {
            std::string longer = line + ' ' + std::string(word);
            if (widthOf(longer) <= maxWidth) {
                line = std::move(longer);
            } else {
                lines.push_back(std::move(line));
                line = word;
            }
        }
        start = end + 1;
    }
    if (!line.empty() || lines.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace xolrc
