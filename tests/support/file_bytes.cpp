// File and byte helpers shared by the tests.
#include "file_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace xolrc::test {

std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path pathFromUtf8(const std::string& text) {
    std::u8string utf8;
    for (const char c : text) {
        utf8 += static_cast<char8_t>(c);
    }
    return utf8;
}

Bytes readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + utf8Path(path));
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readFileText(const std::filesystem::path& path) {
    const Bytes bytes = readFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

void writeFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + utf8Path(path));
    }
}

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

std::span<const std::uint8_t> asSpan(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<std::size_t> differingOffsets(std::span<const std::uint8_t> a,
                                          std::span<const std::uint8_t> b) {
    if (a.size() != b.size()) {
        throw std::invalid_argument("blocks of different length");
    }
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            offsets.push_back(i);
        }
    }
    return offsets;
}

}  // namespace xolrc::test
