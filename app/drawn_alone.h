// Whether a character can be shown on its own, between quotes, and be seen for what it is.
// Controls, format characters (bidirectional controls turn the text after them around),
// surrogates, private-use and unassigned code points, separators, spaces other than U+0020,
// combining marks (which would sit on the quote before them) and the fillers that draw as
// nothing cannot: a message names them by their codes alone.
#pragma once

namespace xolrc {

bool isDrawnAlone(char32_t codePoint);

}  // namespace xolrc
