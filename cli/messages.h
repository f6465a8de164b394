// The lines xolrc-cli writes to standard error: its name first, what comes from outside
// escaped by the terminal-text rule, and an argument it echoes cut to a readable length.
// Arguments are the user's bytes; with a terminal character set, a message that echoes
// one shows it by its exact characters of that set (TerminalCharset::displayed).
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "terminal_charset.h"

namespace xolrc::cli {

// An argument longer than this many bytes is shortened wherever a message echoes it.
inline constexpr std::size_t kEchoedArgumentLimit = 200;

class Messages {
public:
    // arguments: what the user gave (the command line, manifest names), which messages
    // may echo as they are.
    // charset: the terminal's, or none for UTF-8.
    Messages(std::ostream& err, const std::vector<std::string>& arguments,
             const TerminalCharset* charset = nullptr);

    // "xolrc-cli: <message>\n", escaped, every long argument in it shortened.
    std::string line(const std::string& message) const;
    void error(const std::string& message) const { err_ << line(message); }

    std::ostream& stream() const { return err_; }
    const TerminalCharset* charset() const { return charset_; }
    // A name the user gave (in the terminal's character set) as printed: its characters
    // by the terminal-text rule, a byte that is no exact character as \xHH.
    std::string shownName(const std::string& name) const;
    // The same as UTF-8 before escaping, a byte that is no exact character carried raw
    // (terminal_charset.h); the argument itself without a terminal character set.
    std::string displayed(const std::string& argument) const;

private:
    void addEchoed(const std::string& argument);

    std::ostream& err_;
    const TerminalCharset* charset_;
    std::vector<std::string> longArguments_;   // as displayed, longest first
    std::vector<std::string> localArguments_;  // displayed otherwise, longest first
};

// The message with every echo of the argument shortened, when it is over the limit.
std::string withArgumentShortened(std::string message, const std::string& argument);

// The message with every occurrence of text replaced.
std::string withTextsReplaced(std::string message, const std::string& text,
                              const std::string& replacement);

// The file error's text with the system's reason after it, when there is one.
std::string withSystemReason(const std::string& message, const std::string& systemReason);

}  // namespace xolrc::cli
