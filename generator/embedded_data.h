// eData1's kind: the holder that names the template the window hands out. The template is
// compiled into the program and lives as long as it does, so the holder keeps a view of
// those bytes instead of a copy; step one of the generator (writeWholeFile) is what writes
// them whole to the chosen file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace xolrc {

class EmbeddedData {
public:
    // The bytes must outlive the holder (the built-in template always does).
    explicit EmbeddedData(std::span<const std::uint8_t> data) : data_(data) {}

    std::span<const std::uint8_t> data() const { return data_; }
    std::size_t size() const { return data_.size(); }

private:
    std::span<const std::uint8_t> data_;
};

}  // namespace xolrc
