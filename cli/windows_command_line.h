// A Windows command line split into arguments by the rules CommandLineToArgvW follows, so
// that xolrc-cli.exe needs no shell32 (whose loading is most of its start-up under Wine):
//   - the program's name ends at the next quote when it starts with one, else at the first
//     space or tab; backslashes and quotes in it are taken as they are;
//   - then arguments are separated by spaces and tabs outside quotes;
//   - 2n backslashes before a quote give n backslashes, and the quote opens or closes a
//     quoted part; 2n+1 backslashes before a quote give n backslashes and the quote itself;
//     backslashes before anything else are themselves;
//   - inside a quoted part, two quotes give one quote and close it; outside, three quotes
//     in a row give one quote.
// Portable code, so that its table of cases runs on every build.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xolrc::cli {

std::vector<std::wstring> splitWindowsCommandLine(std::wstring_view commandLine);

}  // namespace xolrc::cli
