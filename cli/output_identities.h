// The outputs of a batch's lines by the file each reaches, so that two lines naming one file
// however they spell it are found, and two files are never taken for one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "file_layer.h"

namespace xolrc::cli {

class OutputIdentities {
public:
    // The output of one line as the file system looked it up; a name it could not look up
    // is compared as its spelling, made absolute and normal ("./a" and "a" are one). A new
    // name in a folder that finds names in any ASCII letter case (foldsCase) is compared in
    // one case when it is all ASCII: every such file system folds those letters alike.
    void add(const NameLookup& lookup, const std::string& output, std::size_t line,
             bool foldsCase = false);

    // Each line that names an earlier line's output, with that earlier line, in line order.
    std::vector<std::pair<std::size_t, std::size_t>> repeats();

private:
    enum class Tag : std::uint8_t { file, inFolder, spelling };
    struct Key {
        std::uint64_t volume;
        std::uint64_t index;
        std::size_t nameStart;
        std::uint32_t nameLength;
        Tag tag;
        std::size_t line;
    };
    std::string_view nameOf(const Key& key) const {
        return std::string_view(names_).substr(key.nameStart, key.nameLength);
    }

    std::vector<Key> keys_;
    std::string names_;  // every key's name, one after another
};

}  // namespace xolrc::cli
