// The lines xolrc-cli writes to standard error: its name first, what comes from outside
// escaped by the terminal-text rule, and an argument it echoes cut to a readable length.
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
    // may echo.
    // charset: the terminal's, or none for UTF-8.
    Messages(std::ostream& err, const std::vector<std::string>& arguments,
             const TerminalCharset* charset = nullptr);

    // "xolrc-cli: <message>\n", escaped, every long argument in it shortened.
    std::string line(const std::string& message) const;
    void error(const std::string& message) const { err_ << line(message); }

    std::ostream& stream() const { return err_; }
    const TerminalCharset* charset() const { return charset_; }

private:
    void addEchoed(const std::string& argument);

    std::ostream& err_;
    const TerminalCharset* charset_;
    std::vector<std::string> longArguments_;  // longest first
};

// The message with every echo of the argument shortened, when it is over the limit.
std::string withArgumentShortened(std::string message, const std::string& argument);

// The file error's text with the system's reason after it, when there is one.
std::string withSystemReason(const std::string& message, const std::string& systemReason);

}  // namespace xolrc::cli
