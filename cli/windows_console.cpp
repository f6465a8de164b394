// UTF-16 arguments and UTF-8 console output for xolrc-cli on Windows.
#include "windows_console.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <memory>

namespace xolrc::cli {
namespace {

struct LocalFreeDeleter {
    void operator()(wchar_t** block) const { ::LocalFree(block); }
};

std::optional<std::string> utf8FromWide(const wchar_t* text) {
    const int length = static_cast<int>(std::wcslen(text));
    if (length == 0) {
        return std::string{};
    }
    const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0,
                                           nullptr, nullptr);
    if (size <= 0) {
        return std::nullopt;
    }
    std::string utf8(static_cast<std::size_t>(size), '\0');
    if (::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, utf8.data(), size,
                              nullptr, nullptr) != size) {
        return std::nullopt;
    }
    return utf8;
}

}  // namespace

std::optional<std::vector<std::string>> utf8CommandLineArguments() {
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFreeDeleter> wide(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (!wide) {
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::optional<std::string> argument = utf8FromWide(wide.get()[i]);
        if (!argument) {
            return std::nullopt;
        }
        arguments.push_back(std::move(*argument));
    }
    return arguments;
}

Utf8ConsoleOutput::Utf8ConsoleOutput() : previousCodePage_(::GetConsoleOutputCP()) {
    if (previousCodePage_ != 0 && previousCodePage_ != CP_UTF8) {
        ::SetConsoleOutputCP(CP_UTF8);
    }
}

Utf8ConsoleOutput::~Utf8ConsoleOutput() {
    if (previousCodePage_ != 0 && previousCodePage_ != CP_UTF8) {
        ::SetConsoleOutputCP(previousCodePage_);
    }
}

}  // namespace xolrc::cli
