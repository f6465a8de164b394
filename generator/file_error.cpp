// Message texts of the file layer's errors.
#include "file_error.h"

#include <algorithm>
#include <array>

namespace xolrc {
namespace {

// What may close the system's words, in UTF-8: line breaks and spaces, and the full stop of
// each script whose system messages end in one.
constexpr std::array<std::string_view, 19> kClosingMarks = {
    "\n",
    "\r",
    " ",
    "\xE3\x80\x80",  // U+3000 ideographic space
    ".",
    "\xE3\x80\x82",  // U+3002 ideographic full stop: Japanese, Chinese
    "\xEF\xBC\x8E",  // U+FF0E full-width full stop
    "\xEF\xBD\xA1",  // U+FF61 half-width ideographic full stop
    "\xEF\xB9\x92",  // U+FE52 small full stop
    "\xD6\x89",      // U+0589 Armenian full stop
    "\xDB\x94",      // U+06D4 Arabic full stop: Urdu
    "\xE0\xA5\xA4",  // U+0964 danda: Hindi, Marathi, Nepali, Bengali
    "\xE0\xA5\xA5",  // U+0965 double danda
    "\xE1\x81\x8B",  // U+104B Myanmar section
    "\xE1\x8D\xA2",  // U+1362 Ethiopic full stop: Amharic, Tigrinya
    "\xE1\x9F\x94",  // U+17D4 Khmer khan
    "\xE1\xA0\x83",  // U+1803 Mongolian full stop
    "\xDC\x81",      // U+0701 Syriac supralinear full stop
    "\xDC\x82",      // U+0702 Syriac sublinear full stop
};

}  // namespace

std::string systemReasonText(std::string_view systemWords) {
    std::string_view reason = systemWords;
    for (bool cut = true; cut;) {
        const auto closing =
            std::find_if(kClosingMarks.begin(), kClosingMarks.end(),
                         [&](std::string_view mark) { return reason.ends_with(mark); });
        cut = closing != kClosingMarks.end();
        if (cut) {
            reason.remove_suffix(closing->size());
        }
    }
    return std::string(reason);
}

std::string cannotCreateFileMessage(const std::string& fileName) {
    return "Cannot create file " + fileName;
}

std::string cannotOpenFileMessage(const std::string& fileName) {
    return "Cannot open file " + fileName;
}

}  // namespace xolrc
