// Finding two lines that name one file: every key sorted once, equal neighbours repeat.
#include "output_identities.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

namespace xolrc::cli {
namespace {

// "a.RUN", "./a.RUN" and "/here/a.RUN" as one text (on Windows in any ASCII letter case).
std::string spellingKey(const std::string& output) {
    std::error_code ignored;
    const std::filesystem::path path(std::u8string(output.begin(), output.end()));
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    std::string key = (absolute.empty() ? path : absolute).lexically_normal().generic_string();
#ifdef _WIN32
    std::transform(key.begin(), key.end(), key.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
#endif
    return key;
}

// A name all of ASCII in one letter case; any other byte keeps the name as it is, as file
// systems fold other letters each in its own way (or, in a FAT folder, by its mount's
// character set), and a byte of another character set may stand inside a character.
std::string asciiFolded(const std::string& name) {
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        return name;
    }
    std::string folded = name;
    std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return folded;
}

}  // namespace

void OutputIdentities::add(const NameLookup& lookup, const std::string& output, std::size_t line,
                           bool foldsCase) {
    Key key{lookup.identity.volume, lookup.identity.index, names_.size(), 0, Tag::file, line};
    switch (lookup.kind) {
        case NameLookup::Kind::regularFile:
        case NameLookup::Kind::folder:
        case NameLookup::Kind::otherKind:
            break;
        case NameLookup::Kind::missing:
            key.tag = Tag::inFolder;
            names_ += foldsCase ? asciiFolded(lookup.name) : lookup.name;
            break;
        case NameLookup::Kind::unknown:
        case NameLookup::Kind::unencodable:
            key.tag = Tag::spelling;
            key.volume = 0;
            key.index = 0;
            names_ += spellingKey(output);
            break;
    }
    key.nameLength = static_cast<std::uint32_t>(names_.size() - key.nameStart);
    keys_.push_back(key);
}

std::vector<std::pair<std::size_t, std::size_t>> OutputIdentities::repeats() {
    const auto sameFile = [this](const Key& a, const Key& b) {
        return a.tag == b.tag && a.volume == b.volume && a.index == b.index &&
               nameOf(a) == nameOf(b);
    };
    std::sort(keys_.begin(), keys_.end(), [this](const Key& a, const Key& b) {
        return std::forward_as_tuple(a.tag, a.volume, a.index, nameOf(a), a.line) <
               std::forward_as_tuple(b.tag, b.volume, b.index, nameOf(b), b.line);
    });
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t first = 0; first < keys_.size();) {
        std::size_t next = first + 1;
        for (; next < keys_.size() && sameFile(keys_[first], keys_[next]); ++next) {
            found.emplace_back(keys_[next].line, keys_[first].line);
        }
        first = next;
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace xolrc::cli
