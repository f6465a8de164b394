// iconv between the locale's character set and UTF-8.
#include "locale_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "utf8.h"

namespace xolrc::cli {
namespace {

// iconv_open's failure is the handle (iconv_t)-1.
bool isNoConversion(iconv_t conversion) {
    return reinterpret_cast<std::intptr_t>(conversion) == -1;
}

// One whole conversion, from the initial shift state; nullopt on any byte it cannot take.
std::optional<std::string> converted(iconv_t conversion, std::string_view text) {
    ::iconv(conversion, nullptr, nullptr, nullptr, nullptr);
    std::string result;
    std::vector<char> input(text.begin(), text.end());
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    for (;;) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t count =
            ::iconv(conversion, inLeft > 0 ? &in : nullptr, &inLeft, &out, &outLeft);
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        if (count != static_cast<std::size_t>(-1)) {
            if (inLeft == 0) {
                // Back to the initial shift state at the end.
                out = buffer;
                outLeft = sizeof buffer;
                ::iconv(conversion, nullptr, nullptr, &out, &outLeft);
                result.append(buffer, static_cast<std::size_t>(out - buffer));
                return result;
            }
            continue;
        }
        if (errno != E2BIG) {
            return std::nullopt;  // EILSEQ or EINVAL: no counterpart, or cut short
        }
    }
}

bool isUtf8OrAscii(const std::string& name) {
    return name == "UTF-8" || name == "utf8" || name == "ANSI_X3.4-1968" || name == "ASCII" ||
           name == "US-ASCII";
}

}  // namespace

LocaleCharset::LocaleCharset(std::string name, iconv_t toUtf8, iconv_t fromUtf8)
    : name_(std::move(name)), toUtf8_(toUtf8), fromUtf8_(fromUtf8) {}

LocaleCharset::~LocaleCharset() {
    ::iconv_close(toUtf8_);
    ::iconv_close(fromUtf8_);
}

std::unique_ptr<LocaleCharset> LocaleCharset::fromEnvironment() {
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
    return named(name);
}

std::unique_ptr<LocaleCharset> LocaleCharset::named(const std::string& name) {
    const iconv_t toUtf8 = ::iconv_open("UTF-8", name.c_str());
    if (isNoConversion(toUtf8)) {
        return nullptr;
    }
    const iconv_t fromUtf8 = ::iconv_open(name.c_str(), "UTF-8");
    if (isNoConversion(fromUtf8)) {
        ::iconv_close(toUtf8);
        return nullptr;
    }
    return std::unique_ptr<LocaleCharset>(new LocaleCharset(name, toUtf8, fromUtf8));
}

std::optional<std::string> LocaleCharset::encoded(char32_t codePoint) const {
    std::string utf8;
    appendUtf8(utf8, codePoint);
    return fromUtf8(utf8);
}

std::optional<std::string> LocaleCharset::toUtf8(std::string_view text) const {
    return converted(toUtf8_, text);
}

std::optional<std::string> LocaleCharset::fromUtf8(std::string_view utf8) const {
    return converted(fromUtf8_, utf8);
}

std::optional<std::string> LocaleFileSystem::localName(const std::string& path,
                                                       std::string& problem) const {
    std::optional<std::string> name = charset_.fromUtf8(path);
    if (!name) {
        problem = "the name cannot be written in the locale's character set, " + charset_.name();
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
    std::string problem;
    const std::optional<std::string> name = localName(path, problem);
    if (!name) {
        NameLookup lookup;
        lookup.kind = NameLookup::Kind::unencodable;
        lookup.problem = problem;
        return lookup;
    }
    return platform_.lookUp(*name);
}

}  // namespace xolrc::cli
