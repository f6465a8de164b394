// xolrc-cli in locales whose character set is not UTF-8 (POSIX): the file a name gives is
// the file the user's bytes name, a text is stored only where it converts exactly, and
// what is printed shows the user's characters or escapes. The sets are iconv's; no locale
// needs to be installed for these.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "in_process_cli.h"
#include "locale_charset.h"
#include "named_rows.h"
#include "run_program_bytes.h"
#include "run_template.h"
#include "temp_dir.h"

namespace xolrc::cli::test {
namespace {

using xolrc::test::Bytes;
using xolrc::test::filledRunProgram;
using xolrc::test::PrintTo;
using xolrc::test::ProcessRun;
using xolrc::test::readFileBytes;
using xolrc::test::TempDir;

std::unique_ptr<LocaleCharset> charsetNamed(const std::string& name) {
    std::unique_ptr<LocaleCharset> charset = LocaleCharset::named(name);
    EXPECT_NE(charset, nullptr) << "iconv has no " << name;
    return charset;
}

// A name whose characters iconv gives back as other bytes: converted there and back, it
// names another file.
struct NameCase {
    const char* name;
    const char* charset;
    std::string fileName;   // in the set, as typed
    std::string otherName;  // what the round trip through UTF-8 gives
    std::string shown;      // how messages print it
};

class NameInLocale : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameInLocale, IsTheFileItsBytesName) {
    const NameCase& c = GetParam();
    const std::unique_ptr<LocaleCharset> charset = charsetNamed(c.charset);
    ASSERT_NE(charset, nullptr);
    ASSERT_EQ(charset->fromUtf8(*charset->toUtf8(c.fileName)), c.otherName)
        << "the round trip this row is about";
    CliEnvironment environment;
    environment.charset = charset.get();
    const TempDir folder;
    const std::string base = folder.path().string() + "/";
    const std::filesystem::path named(base + c.fileName);
    const std::filesystem::path other(base + c.otherName);
    const Bytes theirs = filledRunProgram(runTemplate(), "theirs.exe", "");
    xolrc::test::writeFileBytes(other, theirs);

    const ProcessRun create =
        runInProcess({"create", "-p", "mine.exe", "-o", base + c.fileName}, environment);
    ASSERT_EQ(create.exitCode, 0) << create.err;
    EXPECT_EQ(readFileBytes(named), filledRunProgram(runTemplate(), "mine.exe", ""));
    EXPECT_EQ(readFileBytes(other), theirs) << "the other file is left alone";

    const ProcessRun show =
        runInProcess({"show", base + c.fileName, base + c.otherName}, environment);
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.out, "file: " + base + c.shown + "\nprogram: mine.exe\ncmdline: \nfile: " +
                            base + c.otherName + "\nprogram: theirs.exe\ncmdline: \n");

    const ProcessRun missing = runInProcess({"show", base + "missing/" + c.fileName}, environment);
    EXPECT_EQ(
        missing.err.rfind("xolrc-cli: Cannot open file " + base + "missing/" + c.shown + ": ", 0),
        0u)
        << missing.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameInLocale,
    ::testing::Values(
        NameCase{"Big5A2CC", "BIG5", "\xA2\xCC.RUN", "\xA4\x51.RUN", "\\xA2\\xCC.RUN"},
        NameCase{"Big5A2CE", "BIG5", "\xA2\xCE.RUN", "\xA4\xCA.RUN", "\\xA2\\xCE.RUN"},
        NameCase{"Big5F9E9", "BIG5", "\xF9\xE9.RUN", "\xA2\xA5.RUN", "\\xF9\\xE9.RUN"},
        NameCase{"Big5HkscsA27E", "BIG5-HKSCS", "\xA2\x7E.RUN", "\xF9\xFA.RUN", "\\xA2\\x7E.RUN"},
        NameCase{"Big5HkscsA2A1", "BIG5-HKSCS", "\xA2\xA1.RUN", "\xF9\xFB.RUN", "\\xA2\\xA1.RUN"},
        // TCVN's letter and combining accent come back as the precomposed letter.
        NameCase{"TcvnLetterAndAccent", "TCVN5712-1", "e\xB3.RUN", "\xD0.RUN", "e\xB3.RUN"}),
    xolrc::test::RowName());

// A message echoes each argument by its characters once: a short argument is not looked for
// inside the characters another one is shown with ("é" in UTF-8 ends in A9, Latin-1's "©").
TEST(MessagesInLocale, EachArgumentIsShownOnce) {
    const std::unique_ptr<LocaleCharset> charset = charsetNamed("ISO-8859-1");
    ASSERT_NE(charset, nullptr);
    CliEnvironment environment;
    environment.charset = charset.get();
    const TempDir folder;
    const std::string name = folder.path().string() + "/missing/caf\xE9.RUN";
    const ProcessRun run = runInProcess({"create", "-c", "\xA9", "-o", name}, environment);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.rfind("xolrc-cli: Cannot create file " + name + ": ", 0), 0u) << run.err;
}

// A text that does not convert exactly is refused, naming its bytes; one that does is stored.
TEST(TextInLocale, StoredOnlyWhereItConvertsExactly) {
    const struct {
        const char* name;
        const char* charset;
        std::string typed;
        int exitCode;
        std::string storedOrMessage;
    } cases[] = {
        {"Big5DuplicateRefused", "BIG5", "\xA2\xCC", 64,
         "xolrc-cli: -c: the bytes A2 CC at offset 0 are no character of BIG5 that "
         "converts exactly"},
        {"ByteThatIsNoCharacter", "BIG5", "a\xFF", 64,
         "xolrc-cli: -c: the byte FF at offset 1 is no character of BIG5"},
        // Shift_JIS as a Japanese Windows reads it: 5C is the backslash, 7E the tilde.
        {"ShiftJisBackslashAndTilde", "SHIFT_JIS", "C:\\x ~", 0, "C:\\x ~"},
        // EUC-JP has no yen sign of its own: iconv writes it as 5C, which reads back as "\".
        {"EucJpYenRefused", "EUC-JP", "\x5C", 0, "\\"},
        // A letter and its accent, each exact, are stored as the one letter.
        {"TcvnAccentComposed", "TCVN5712-1", "e\xB3", 0, "\xE9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<LocaleCharset> charset = charsetNamed(c.charset);
        ASSERT_NE(charset, nullptr);
        CliEnvironment environment;
        environment.charset = charset.get();
        const TempDir folder;
        const std::string output = folder.path().string() + "/out.RUN";
        const ProcessRun run = runInProcess({"create", "-c", c.typed, "-o", output}, environment);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode == 0) {
            EXPECT_EQ(readFileBytes(output),
                      filledRunProgram(runTemplate(), "", c.storedOrMessage));
        } else {
            EXPECT_EQ(run.err.rfind(c.storedOrMessage, 0), 0u) << run.err;
            EXPECT_FALSE(std::filesystem::exists(output));
        }
    }
}

// show prints a stored character in the locale's set only where it reads back as that
// character; otherwise the stored byte, escaped.
TEST(ShowInLocale, ACharacterTheSetCannotShowExactlyIsEscaped) {
    const struct {
        const char* charset;
        std::string stored;
        std::string shown;
    } cases[] = {
        {"EUC-JP", "\xA5 \\ ~", "\\xA5 \\ ~"},     // the yen sign would print as "\"
        {"SHIFT_JIS", "\\ ~ \xA5", "\\ ~ \\xA5"},  // backslash and tilde, as 932 has them
        {"ISO-8859-1", "\xE9\x80", "\xE9\\x80"},   // no euro sign in Latin-1
        {"TCVN5712-1", "\xE9", "\xD0"},            // its precomposed letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        const std::unique_ptr<LocaleCharset> charset = charsetNamed(c.charset);
        ASSERT_NE(charset, nullptr);
        CliEnvironment environment;
        environment.charset = charset.get();
        const TempDir folder;
        const std::string file = folder.path().string() + "/s.RUN";
        xolrc::test::writeFileBytes(file, filledRunProgram(runTemplate(), c.stored, ""));
        const ProcessRun run = runInProcess({"show", file}, environment);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "program: " + c.shown + "\ncmdline: \n");
    }
}

// A set with shift states: each conversion starts in the initial state and ends back in
// it, whatever the one before left.
TEST(LocaleCharsetConversion, ShiftStatesStartAndEndInTheInitialState) {
    const std::unique_ptr<LocaleCharset> charset = charsetNamed("ISO-2022-JP");
    ASSERT_NE(charset, nullptr);
    const std::string hiragana = "\x1B$B$\"\x1B(B";  // あ, and back to ASCII
    EXPECT_EQ(charset->fromUtf8("\xE3\x81\x82"), hiragana);
    EXPECT_EQ(charset->fromUtf8("\xE3\x81\x82"
                                "a"),
              "\x1B$B$\"\x1B(Ba");
    // A text cut inside the two-byte mode leaves iconv there; the next starts afresh.
    EXPECT_EQ(charset->toUtf8("\x1B$B$"), std::nullopt);
    EXPECT_EQ(charset->toUtf8("$\""), "$\"");
    EXPECT_EQ(charset->decoded(hiragana), "\xE3\x81\x82");
    EXPECT_EQ(charset->encoded(U'\u3042'), hiragana);
    // After a character of the two-byte mode, a lone character still starts in ASCII.
    ASSERT_EQ(charset->fromUtf8("\xE3\x81\x82"), hiragana);
    EXPECT_EQ(charset->encoded(U'a'), "a");
}

}  // namespace
}  // namespace xolrc::cli::test
