// The command-line rules of CommandLineToArgvW, character by character.
#include "windows_command_line.h"

namespace xolrc::cli {
namespace {

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

}  // namespace

std::vector<std::wstring> splitWindowsCommandLine(std::wstring_view commandLine) {
    std::vector<std::wstring> arguments;
    std::size_t at = 0;
    std::wstring program;
    if (at < commandLine.size() && commandLine[at] == L'"') {
        const std::size_t end = commandLine.find(L'"', at + 1);
        program = commandLine.substr(
            at + 1, end == std::wstring_view::npos ? std::wstring_view::npos : end - at - 1);
        at = end == std::wstring_view::npos ? commandLine.size() : end + 1;
    } else {
        while (at < commandLine.size() && !isBlank(commandLine[at])) {
            program += commandLine[at++];
        }
    }
    arguments.push_back(std::move(program));

    std::wstring argument;
    bool inArgument = false;
    int quotes = 0;  // odd: inside a quoted part
    std::size_t backslashes = 0;
    for (; at < commandLine.size(); ++at) {
        const wchar_t c = commandLine[at];
        if (isBlank(c) && quotes % 2 == 0) {
            if (inArgument) {
                arguments.push_back(std::move(argument));
                argument.clear();
                inArgument = false;
            }
            backslashes = 0;
            quotes = 0;
            continue;
        }
        inArgument = true;
        if (c == L'\\') {
            argument += c;
            ++backslashes;
            continue;
        }
        if (c != L'"') {
            argument += c;
            backslashes = 0;
            continue;
        }
        // Half the backslashes before a quote stay; an odd one makes the quote itself.
        argument.resize(argument.size() - backslashes / 2);
        const bool literal = backslashes % 2 == 1;
        backslashes = 0;
        if (literal) {
            argument.back() = L'"';
            continue;
        }
        ++quotes;
        while (at + 1 < commandLine.size() && commandLine[at + 1] == L'"') {
            ++at;
            if (++quotes == 3) {
                argument += L'"';
                quotes = 0;
            }
        }
        if (quotes == 2) {
            quotes = 0;
        }
    }
    if (inArgument) {
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

}  // namespace xolrc::cli
