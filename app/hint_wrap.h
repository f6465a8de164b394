// How a tip breaks its text into lines: at spaces only, so that a character's code
// ("U+0009") or a quoted character always stands whole on one line. Qt's text layout makes no
// break inside a code of itself; a front-end that wraps by its own rules lays its lines out
// with this.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xolrc {

// The lines of text (UTF-8) for a tip at most maxWidth wide, widthOf measuring a run of text
// in the tip's font. Each line takes as many whole words as fit; the space at a break goes;
// a word wider than maxWidth stands alone on its line, unbroken.
std::vector<std::string> hintLines(std::string_view text, int maxWidth,
                                   const std::function<int(std::string_view)>& widthOf);

}  // namespace xolrc
