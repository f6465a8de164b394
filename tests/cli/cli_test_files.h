// Files for the CLI tests: a fresh temporary folder per test, reading and writing
// whole files, and the run program a create is expected to write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "run_template.h"
#include "run_template_layout.h"

namespace xolrc::cli::test {

using Bytes = std::vector<std::uint8_t>;

// A uniquely named folder under the system's temporary folder, removed with its
// content when the object goes away; tests running in parallel never share one.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            path_ =
                base / ("xolrc-cli-test-" + std::to_string(random()) + std::to_string(random()));
            if (std::filesystem::create_directory(path_)) {
                return;
            }
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The path as the tool takes it on its command line: UTF-8.
inline std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline std::filesystem::path pathFromUtf8(std::string_view utf8Path) {
    return std::u8string(utf8Path.begin(), utf8Path.end());
}

inline Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline Bytes templateBytes() {
    const auto bytes = runTemplate();
    return {bytes.begin(), bytes.end()};
}

// The built-in template with the two code-page texts written over its placeholders,
// each filled out with spaces.
inline Bytes expectedRunProgram(std::string_view storedProgram, std::string_view storedCmdLine) {
    Bytes bytes = templateBytes();
    const auto put = [&bytes](std::size_t offset, std::size_t width, std::string_view text) {
        for (std::size_t i = 0; i < width; ++i) {
            bytes[offset + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
        }
    };
    put(layout::kProgramPlaceholderOffset, layout::kProgramPlaceholderWidth, storedProgram);
    put(layout::kCmdLinePlaceholderOffset, layout::kCmdLinePlaceholderWidth, storedCmdLine);
    return bytes;
}

}  // namespace xolrc::cli::test
