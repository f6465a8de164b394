// UTF-16 arguments and UTF-16 console output for xolrc-cli on Windows.
#include "windows_console.h"

#include <windows.h>

#include "win32_text.h"
#include "windows_command_line.h"

namespace xolrc::cli {
namespace {

// How many bytes at the start of text are whole UTF-8 characters (a cut one at the end
// waits for the rest).
std::size_t wholeCharacters(const std::string& text) {
    std::size_t end = text.size();
    std::size_t back = 0;
    while (back < 3 && back < end &&
           (static_cast<unsigned char>(text[end - 1 - back]) & 0xC0u) == 0x80u) {
        ++back;
    }
    if (back < end) {
        const auto lead = static_cast<unsigned char>(text[end - 1 - back]);
        const std::size_t length = lead >= 0xF0u ? 4 : lead >= 0xE0u ? 3 : lead >= 0xC0u ? 2 : 1;
        if (length > back + 1) {
            end -= back + 1;
        }
    }
    return end;
}

}  // namespace

std::optional<std::vector<std::string>> utf8CommandLineArguments() {
    std::vector<std::string> arguments;
    for (const std::wstring& wide : splitWindowsCommandLine(::GetCommandLineW())) {
        std::optional<std::string> argument = win32::utf8FromWide(wide);
        if (!argument) {
            return std::nullopt;
        }
        arguments.push_back(std::move(*argument));
    }
    return arguments;
}

bool isConsole(unsigned long standardHandle) {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(standardHandle), &mode) != 0;
}

ConsoleBuffer::ConsoleBuffer(unsigned long standardHandle)
    : handle_(::GetStdHandle(standardHandle)) {}

ConsoleBuffer::~ConsoleBuffer() {
    writeComplete(true);
}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
    if (failed_) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        pending_ += traits_type::to_char_type(c);
    }
    return traits_type::not_eof(c);
}

std::streamsize ConsoleBuffer::xsputn(const char* s, std::streamsize n) {
    if (failed_) {
        return 0;
    }
    pending_.append(s, static_cast<std::size_t>(n));
    return n;
}

int ConsoleBuffer::sync() {
    return writeComplete(false) ? 0 : -1;
}

bool ConsoleBuffer::writeComplete(bool all) {
    const std::size_t end = all ? pending_.size() : wholeCharacters(pending_);
    if (failed_ || end == 0) {
        return !failed_;
    }
    const std::wstring wide = win32::wideFromUtf8Lenient(std::string_view(pending_).substr(0, end));
    pending_.erase(0, end);
    for (std::size_t written = 0; written < wide.size();) {
        DWORD count = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - written, 8192));
        if (::WriteConsoleW(handle_, wide.data() + written, chunk, &count, nullptr) == 0 ||
            count == 0) {
            failed_ = true;
            return false;
        }
        written += count;
    }
    return true;
}

}  // namespace xolrc::cli
