// Standard error's lines: escaped, with long arguments shortened where they are echoed.
#include "messages.h"

#include <algorithm>
#include <utility>

#include "terminal_text.h"
#include "tool_names.h"

namespace xolrc::cli {

namespace {

void insertLongestFirst(std::vector<std::string>& list, std::string item) {
    const auto at = std::lower_bound(
        list.begin(), list.end(), item,
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    list.insert(at, std::move(item));
}

}  // namespace

Messages::Messages(std::ostream& err, const std::vector<std::string>& arguments,
                   const TerminalCharset* charset)
    : err_(err), charset_(charset) {
    for (const std::string& argument : arguments) {
        addEchoed(argument);
        // "--output=NAME": a message may echo NAME alone.
        const std::size_t equals = argument.find('=');
        if (argument.starts_with("--") && equals != std::string::npos) {
            addEchoed(argument.substr(equals + 1));
        }
    }
}

void Messages::addEchoed(const std::string& argument) {
    const std::string shown = displayed(argument);
    if (shown != argument) {
        insertLongestFirst(localArguments_, argument);
    }
    if (shown.size() > kEchoedArgumentLimit) {
        insertLongestFirst(longArguments_, shown);
    }
}

std::string Messages::displayed(const std::string& argument) const {
    return charset_ == nullptr ? argument : charset_->displayed(argument);
}

std::string Messages::shownName(const std::string& name) const {
    return escapedForTerminal(displayed(name), charset_);
}

std::string withTextsReplaced(std::string message, const std::string& text,
                              const std::string& replacement) {
    if (text.empty()) {
        return message;
    }
    for (std::size_t at = message.find(text); at != std::string::npos;
         at = message.find(text, at + replacement.size())) {
        message.replace(at, text.size(), replacement);
    }
    return message;
}

std::string withArgumentShortened(std::string message, const std::string& argument) {
    if (argument.size() <= kEchoedArgumentLimit) {
        return message;
    }
    return withTextsReplaced(std::move(message), argument,
                             shortenedForMessage(argument, kEchoedArgumentLimit));
}

std::string Messages::line(const std::string& message) const {
    // Arguments in the locale's character set, as the user typed them, shown by their
    // exact characters; in one pass, so that no argument is looked for in another's
    // replacement.
    std::string shortened;
    for (std::size_t at = 0; at < message.size();) {
        bool replaced = false;
        for (const std::string& argument : localArguments_) {
            if (message.compare(at, argument.size(), argument) == 0) {
                shortened += displayed(argument);
                at += argument.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            shortened += message[at++];
        }
    }
    for (const std::string& argument : longArguments_) {
        shortened = withArgumentShortened(std::move(shortened), argument);
    }
    return std::string(kToolName) + ": " + escapedForTerminal(shortened, charset_) + "\n";
}

std::string withSystemReason(const std::string& message, const std::string& systemReason) {
    return systemReason.empty() ? message : message + ": " + systemReason;
}

}  // namespace xolrc::cli
