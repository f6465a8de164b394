// The locale's character set on POSIX (nl_langinfo(CODESET) of the environment's LC_CTYPE),
// converted with iconv: the two texts come in it, printed texts go out in it. File names
// are not converted: they reach the system as the bytes the user gave.
//
// Every conversion is exact: a character counts only where it converts back to the same
// bytes, so no text is stored and no character printed other than the one the user has.
// In Shift_JIS, byte 5C is the backslash and 7E the tilde, as on a Japanese Windows, where
// the texts are paths and command lines that a run program hands to Windows (glibc's
// Shift_JIS reads them as yen sign and overline; Windows' code page 932 does not).
#pragma once

#include <iconv.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file_layer.h"
#include "terminal_charset.h"

namespace xolrc::cli {

class LocaleCharset final : public TerminalCharset {
public:
    // The environment's character set, or nullptr when it is UTF-8, or ASCII as in the
    // C and POSIX locales (which pass bytes through as they are): then everything stays
    // UTF-8. nullptr with `problem` set when iconv has no conversion for the set.
    static std::unique_ptr<LocaleCharset> fromEnvironment(std::string& problem);
    // A named character set ("ISO-8859-1"), or nullptr when iconv has no conversion for it.
    static std::unique_ptr<LocaleCharset> named(const std::string& name);

    ~LocaleCharset() override;
    LocaleCharset(const LocaleCharset&) = delete;
    LocaleCharset& operator=(const LocaleCharset&) = delete;

    const std::string& name() const { return name_; }
    std::optional<std::string> encoded(char32_t codePoint) const override;
    std::optional<std::string> decoded(std::string_view text) const override;
    std::string displayed(std::string_view text) const override;
    std::string refusal(std::string_view text) const override;

    // One character of a text in the set: its bytes and, when it is one, the character in
    // UTF-8 (a combining set may give a letter with marks), and whether that converts
    // back to exactly these bytes.
    struct Character {
        std::string bytes;
        std::optional<std::string> utf8;
        bool exact = false;
    };
    // The text cut into characters, each converted on its own (a stateless set's way; in
    // a set with shift states a character away from the initial state is not exact).
    std::vector<Character> characters(std::string_view text) const;

    // Whole texts between the set and UTF-8, from the initial shift state and back to it;
    // nullopt when a byte or a character has no counterpart or converts only by
    // approximation. Not checked for the way back.
    std::optional<std::string> toUtf8(std::string_view text) const;
    std::optional<std::string> fromUtf8(std::string_view utf8) const;

private:
    LocaleCharset(std::string name, iconv_t toUtf8, iconv_t fromUtf8);

    std::string name_;
    iconv_t toUtf8_;
    iconv_t fromUtf8_;
};

// The platform's files, reached with UTF-8 names converted to the locale's character set
// before each open (the names a manifest file gives, which is UTF-8); a name the set cannot
// write exactly is no file.
class LocaleFileSystem final : public FileSystem {
public:
    LocaleFileSystem(FileSystem& platform, const LocaleCharset& charset)
        : platform_(platform), charset_(charset) {}
    OpenedFile createOrReplace(const std::string& path) override;
    OpenedFile openExisting(const std::string& path) override;
    OpenedFile openForReading(const std::string& path) override;
    NameLookup lookUp(const std::string& path) override;
    NameLookup lookUpInTurn(const std::string& path, FolderSeen& lastFolder) override;
    bool namesFoldCase(const std::string& path) override;

private:
    std::optional<std::string> localName(const std::string& path, std::string& problem) const;

    FileSystem& platform_;
    const LocaleCharset& charset_;
};

}  // namespace xolrc::cli
