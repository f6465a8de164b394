// The two placeholders as the generator knows them: the letter each is a run of, its
// width, and the character that fills a text out to that width. The template's layout
// and the generator both take them from here.
#pragma once

#include <cstddef>

namespace xolrc {

inline constexpr char kProgramLetter = 'P';
inline constexpr std::size_t kProgramWidth = 40;
inline constexpr char kCmdLineLetter = 'C';
inline constexpr std::size_t kCmdLineWidth = 80;
inline constexpr char kFillCharacter = ' ';

}  // namespace xolrc
