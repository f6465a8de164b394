// UTF-16 arguments and UTF-8 console output for xolrc-cli on Windows.
#include "windows_console.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>

#include "win32_text.h"

namespace xolrc::cli {
namespace {

struct LocalFreeDeleter {
    void operator()(wchar_t** block) const { ::LocalFree(block); }
};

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
        std::optional<std::string> argument = win32::utf8FromWide(wide.get()[i]);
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
