// Standard error's lines: escaped, with long arguments shortened where they are echoed.
#include "messages.h"

#include <algorithm>
#include <utility>

#include "terminal_text.h"

namespace xolrc::cli {

namespace {
constexpr const char* kToolName = "xolrc-cli";
}  // namespace

Messages::Messages(std::ostream& err, const std::vector<std::string>& arguments,
                   const TerminalCharset* charset)
    : err_(err), charset_(charset) {
    for (const std::string& argument : arguments) {
        addEchoed(argument);
        // "--output=NAME": the parser's messages may echo NAME alone.
        const std::size_t equals = argument.find('=');
        if (argument.starts_with("--") && equals != std::string::npos) {
            addEchoed(argument.substr(equals + 1));
        }
    }
}

void Messages::addEchoed(const std::string& argument) {
    if (argument.size() <= kEchoedArgumentLimit) {
        return;
    }
    const auto at = std::lower_bound(
        longArguments_.begin(), longArguments_.end(), argument,
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    longArguments_.insert(at, argument);
}

std::string withArgumentShortened(std::string message, const std::string& argument) {
    if (argument.size() <= kEchoedArgumentLimit) {
        return message;
    }
    const std::string replacement = shortenedForMessage(argument, kEchoedArgumentLimit);
    for (std::size_t at = message.find(argument); at != std::string::npos;
         at = message.find(argument, at + replacement.size())) {
        message.replace(at, argument.size(), replacement);
    }
    return message;
}

std::string Messages::line(const std::string& message) const {
    std::string shortened = message;
    for (const std::string& argument : longArguments_) {
        shortened = withArgumentShortened(std::move(shortened), argument);
    }
    return std::string(kToolName) + ": " + escapedForTerminal(shortened, charset_) + "\n";
}

std::string withSystemReason(const std::string& message, const std::string& systemReason) {
    return systemReason.empty() ? message : message + ": " + systemReason;
}

}  // namespace xolrc::cli
