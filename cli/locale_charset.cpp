// iconv between the locale's character set and UTF-8, exact both ways.
#include "locale_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "utf8.h"

namespace xolrc::cli {
namespace {

// iconv_open's failure is the handle (iconv_t)-1.
bool isNoConversion(iconv_t conversion) {
    return reinterpret_cast<std::intptr_t>(conversion) == -1;
}

enum class Conversion { done, noCounterpart, cutShort };

// One whole conversion, from the initial shift state and back to it at the end. A
// conversion iconv makes only by approximation (its count of irreversible conversions) is
// no counterpart.
Conversion converted(iconv_t conversion, std::string_view text, std::string& result) {
    ::iconv(conversion, nullptr, nullptr, nullptr, nullptr);
    result.clear();
    std::vector<char> input(text.begin(), text.end());
    char* in = input.data();
    std::size_t inLeft = input.size();
    // Room for the whole text at once, so that the count of one call covers all of it.
    std::vector<char> buffer(text.size() * 8 + 32);
    for (;;) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t count =
            ::iconv(conversion, inLeft > 0 ? &in : nullptr, &inLeft, &out, &outLeft);
        const int error = errno;
        result.append(buffer.data(), static_cast<std::size_t>(out - buffer.data()));
        if (count == static_cast<std::size_t>(-1)) {
            if (error == E2BIG) {
                continue;
            }
            return error == EINVAL ? Conversion::cutShort : Conversion::noCounterpart;
        }
        if (count > 0) {
            return Conversion::noCounterpart;
        }
        if (inLeft == 0) {
            out = buffer.data();
            outLeft = buffer.size();
            if (::iconv(conversion, nullptr, nullptr, &out, &outLeft) ==
                static_cast<std::size_t>(-1)) {
                return Conversion::noCounterpart;
            }
            result.append(buffer.data(), static_cast<std::size_t>(out - buffer.data()));
            return Conversion::done;
        }
    }
}

std::optional<std::string> convertedText(iconv_t conversion, std::string_view text) {
    std::string result;
    if (converted(conversion, text, result) != Conversion::done) {
        return std::nullopt;
    }
    return result;
}

bool isUtf8OrAscii(const std::string& name) {
    return name == "UTF-8" || name == "utf8" || name == "ANSI_X3.4-1968" || name == "ASCII" ||
           name == "US-ASCII";
}

// The conversion iconv is asked for: Shift_JIS as Windows' code page 932 reads it (5C the
// backslash, 7E the tilde), the rest by its own name.
std::string conversionName(const std::string& name) {
    return name == "SHIFT_JIS" || name == "SJIS" || name == "SHIFT-JIS" ? "CP932" : name;
}

// The locale the environment names for LC_CTYPE, as the user set it.
std::string environmentLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

// Longest character of any set glibc's locales use (GB18030 and EUC-TW take four bytes),
// with room for a shift sequence before it.
constexpr std::size_t kLongestCharacter = 8;

}  // namespace

LocaleCharset::LocaleCharset(std::string name, iconv_t toUtf8, iconv_t fromUtf8)
    : name_(std::move(name)), toUtf8_(toUtf8), fromUtf8_(fromUtf8) {}

LocaleCharset::~LocaleCharset() {
    ::iconv_close(toUtf8_);
    ::iconv_close(fromUtf8_);
}

std::unique_ptr<LocaleCharset> LocaleCharset::fromEnvironment(std::string& problem) {
    // The environment's LC_CTYPE as an object of its own, so the process's locale stays
    // as it was.
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return nullptr;  // a locale that is not installed: bytes as they are, as in C
    }
    const std::string name = ::nl_langinfo_l(CODESET, locale);
    ::freelocale(locale);
    if (isUtf8OrAscii(name)) {
        return nullptr;
    }
    std::unique_ptr<LocaleCharset> charset = named(name);
    if (!charset) {
        problem = "the locale " + environmentLocaleName() + " has the character set " + name +
                  ", which iconv cannot convert; use a UTF-8 locale";
    }
    return charset;
}

std::unique_ptr<LocaleCharset> LocaleCharset::named(const std::string& name) {
    const std::string conversion = conversionName(name);
    const iconv_t toUtf8 = ::iconv_open("UTF-8", conversion.c_str());
    if (isNoConversion(toUtf8)) {
        return nullptr;
    }
    const iconv_t fromUtf8 = ::iconv_open(conversion.c_str(), "UTF-8");
    if (isNoConversion(fromUtf8)) {
        ::iconv_close(toUtf8);
        return nullptr;
    }
    return std::unique_ptr<LocaleCharset>(new LocaleCharset(name, toUtf8, fromUtf8));
}

std::optional<std::string> LocaleCharset::encoded(char32_t codePoint) const {
    std::string utf8;
    appendUtf8(utf8, codePoint);
    std::optional<std::string> bytes = fromUtf8(utf8);
    if (!bytes || toUtf8(*bytes) != utf8) {
        return std::nullopt;  // it would show as another character
    }
    return bytes;
}

std::vector<LocaleCharset::Character> LocaleCharset::characters(std::string_view text) const {
    std::vector<Character> result;
    for (std::size_t offset = 0; offset < text.size();) {
        Character character;
        std::size_t length = 1;
        for (; offset + length <= text.size() && length <= kLongestCharacter; ++length) {
            std::string utf8;
            const Conversion conversion = converted(toUtf8_, text.substr(offset, length), utf8);
            if (conversion == Conversion::done) {
                character.utf8 = std::move(utf8);
                break;
            }
            if (conversion == Conversion::noCounterpart) {
                break;
            }
        }
        if (!character.utf8) {
            length = 1;  // no character starts here: one byte, and on from the next
        }
        character.bytes = std::string(text.substr(offset, length));
        if (character.utf8) {
            // Exact when each of its code points, written alone, gives back these bytes:
            // then printing it character by character shows what the user has.
            std::string again;
            bool each = true;
            const std::string& utf8 = *character.utf8;
            for (std::size_t at = 0; at < utf8.size() && each;) {
                const std::optional<Utf8Sequence> sequence = utf8SequenceAt(utf8, at);
                const std::optional<std::string> bytes =
                    sequence ? encoded(sequence->codePoint) : std::nullopt;
                each = bytes.has_value();
                if (each) {
                    again += *bytes;
                    at += sequence->length;
                }
            }
            character.exact = each && again == character.bytes;
        }
        result.push_back(std::move(character));
        offset += length;
    }
    return result;
}

std::optional<std::string> LocaleCharset::decoded(std::string_view text) const {
    std::string utf8;
    bool exact = true;
    for (const Character& character : characters(text)) {
        exact = exact && character.exact;
        if (exact) {
            utf8 += *character.utf8;
        }
    }
    if (exact) {
        return utf8;
    }
    // A set with shift states: the whole text, when it converts back to itself.
    std::optional<std::string> whole = toUtf8(text);
    if (whole && fromUtf8(*whole) == text) {
        return whole;
    }
    return std::nullopt;
}

std::string LocaleCharset::displayed(std::string_view text) const {
    std::string shown;
    bool exact = true;
    for (const Character& character : characters(text)) {
        if (character.exact) {
            shown += *character.utf8;
            continue;
        }
        exact = false;
        for (const char byte : character.bytes) {
            appendRawByte(shown, static_cast<std::uint8_t>(byte));
        }
    }
    if (!exact) {
        if (std::optional<std::string> whole = toUtf8(text); whole && fromUtf8(*whole) == text) {
            return *whole;
        }
    }
    return shown;
}

std::string LocaleCharset::refusal(std::string_view text) const {
    std::size_t offset = 0;
    for (const Character& character : characters(text)) {
        if (!character.exact) {
            std::string bytes;
            for (const char byte : character.bytes) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%s%02X", bytes.empty() ? "" : " ",
                              static_cast<unsigned>(static_cast<std::uint8_t>(byte)));
                bytes += hex;
            }
            if (!character.utf8) {
                return "the byte " + bytes + " at offset " + std::to_string(offset) +
                       " is no character of " + name_;
            }
            return "the bytes " + bytes + " at offset " + std::to_string(offset) +
                   " are no character of " + name_ + " that converts exactly (" + name_ +
                   " reads them as \"" + *character.utf8 + "\" and writes that otherwise)";
        }
        offset += character.bytes.size();
    }
    return "the text does not convert exactly from " + name_;
}

std::optional<std::string> LocaleCharset::toUtf8(std::string_view text) const {
    return convertedText(toUtf8_, text);
}

std::optional<std::string> LocaleCharset::fromUtf8(std::string_view utf8) const {
    return convertedText(fromUtf8_, utf8);
}

std::optional<std::string> LocaleFileSystem::localName(const std::string& path,
                                                       std::string& problem) const {
    std::optional<std::string> name = charset_.fromUtf8(path);
    if (!name || charset_.decoded(*name) != path) {
        problem = "the name cannot be written in the locale's character set, " + charset_.name();
        return std::nullopt;
    }
    return name;
}

OpenedFile LocaleFileSystem::createOrReplace(const std::string& path) {
    std::string problem;
    const std::optional<std::string> name = localName(path, problem);
    return name ? platform_.createOrReplace(*name) : OpenedFile{nullptr, problem};
}

OpenedFile LocaleFileSystem::openExisting(const std::string& path) {
    std::string problem;
    const std::optional<std::string> name = localName(path, problem);
    return name ? platform_.openExisting(*name) : OpenedFile{nullptr, problem};
}

OpenedFile LocaleFileSystem::openForReading(const std::string& path) {
    std::string problem;
    const std::optional<std::string> name = localName(path, problem);
    return name ? platform_.openForReading(*name) : OpenedFile{nullptr, problem};
}

NameLookup LocaleFileSystem::lookUp(const std::string& path) {
    FolderSeen none;
    return lookUpInTurn(path, none);
}

NameLookup LocaleFileSystem::lookUpInTurn(const std::string& path, FolderSeen& lastFolder) {
    std::string problem;
    const std::optional<std::string> name = localName(path, problem);
    if (!name) {
        NameLookup lookup;
        lookup.kind = NameLookup::Kind::unencodable;
        lookup.problem = problem;
        return lookup;
    }
    return platform_.lookUpInTurn(*name, lastFolder);
}

bool LocaleFileSystem::namesFoldCase(const std::string& path) {
    std::string problem;
    const std::optional<std::string> name = localName(path, problem);
    return name && platform_.namesFoldCase(*name);
}

}  // namespace xolrc::cli
