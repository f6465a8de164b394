// The locale's character set on POSIX (nl_langinfo(CODESET) of the environment's LC_CTYPE),
// converted with iconv: arguments come in it, printed texts go out in it, and file names
// are handed to the system in it. The CLI works in UTF-8 between those edges.
#pragma once

#include <iconv.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "file_layer.h"
#include "terminal_charset.h"

namespace xolrc::cli {

class LocaleCharset final : public TerminalCharset {
public:
    // The environment's character set, or nullptr when it is UTF-8, or ASCII as in the
    // C and POSIX locales (which pass bytes through as they are): then everything stays
    // UTF-8, as it always was.
    static std::unique_ptr<LocaleCharset> fromEnvironment();
    // A named character set ("ISO-8859-1"), or nullptr when iconv has no conversion for it.
    static std::unique_ptr<LocaleCharset> named(const std::string& name);

    ~LocaleCharset() override;
    LocaleCharset(const LocaleCharset&) = delete;
    LocaleCharset& operator=(const LocaleCharset&) = delete;

    const std::string& name() const { return name_; }
    std::optional<std::string> encoded(char32_t codePoint) const override;
    std::optional<std::string> decoded(std::string_view text) const override {
        return toUtf8(text);
    }
    // Whole texts between the set and UTF-8; nullopt when a byte or a character has no
    // counterpart.
    std::optional<std::string> toUtf8(std::string_view text) const;
    std::optional<std::string> fromUtf8(std::string_view utf8) const;

private:
    LocaleCharset(std::string name, iconv_t toUtf8, iconv_t fromUtf8);

    std::string name_;
    iconv_t toUtf8_;
    iconv_t fromUtf8_;
};

// The platform's files, reached with names in the locale's character set: the CLI's UTF-8
// names are converted before each open; a name the set cannot write is no file.
class LocaleFileSystem final : public FileSystem {
public:
    LocaleFileSystem(FileSystem& platform, const LocaleCharset& charset)
        : platform_(platform), charset_(charset) {}
    OpenedFile createOrReplace(const std::string& path) override;
    OpenedFile openExisting(const std::string& path) override;
    OpenedFile openForReading(const std::string& path) override;
    NameLookup lookUp(const std::string& path) override;

private:
    std::optional<std::string> localName(const std::string& path, std::string& problem) const;

    FileSystem& platform_;
    const LocaleCharset& charset_;
};

}  // namespace xolrc::cli
