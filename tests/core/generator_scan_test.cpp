// How the generator finds its placeholders: small templates for each edge of the
// byte-by-byte scan, checked by outcome, message and the bytes left in the file.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "file_error.h"
#include "gtest_printers.h"
#include "named_rows.h"
#include "run_generator.h"
#include "temp_dir.h"

namespace xolrc {
namespace {

using test::Bytes;
using test::PrintTo;

std::string letters(char letter, std::size_t count) {
    return std::string(count, letter);
}
std::string P(std::size_t count) {
    return letters('P', count);
}
std::string C(std::size_t count) {
    return letters('C', count);
}

constexpr const char* kNoProgramPlaceholder =
    "ERROR - Program is corrupted.  Placeholder not found. (P)";
constexpr const char* kNoCmdLinePlaceholder =
    "ERROR - Program is corrupted.  Placeholder not found. (C)";

const std::string kProgram = "NOTEPAD.EXE";
const std::string kCmdLine = "/A readme.txt";

struct ScanCase {
    const char* name;
    std::string runTemplate;
    Outcome outcome;
    // Where the placeholders are expected, for the outcome done.
    std::size_t programAt = 0;
    std::size_t cmdLineAt = 0;
};

// The template with both placeholders filled as the generator must fill them.
Bytes filled(const std::string& runTemplate, std::size_t programAt, std::size_t cmdLineAt) {
    std::string out = runTemplate;
    out.replace(programAt, 40, kProgram + std::string(40 - kProgram.size(), ' '));
    out.replace(cmdLineAt, 80, kCmdLine + std::string(80 - kCmdLine.size(), ' '));
    return test::bytesOf(out);
}

std::optional<std::string> expectedMessage(Outcome outcome) {
    switch (outcome) {
        case Outcome::done:
            return std::nullopt;
        case Outcome::programPlaceholderNotFound:
            return kNoProgramPlaceholder;
        case Outcome::cmdLinePlaceholderNotFound:
            return kNoCmdLinePlaceholder;
    }
    return std::nullopt;
}

class GeneratorScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(GeneratorScan, FindsExactlyTheRunsItShould) {
    const ScanCase& scanCase = GetParam();
    const test::TempDir dir;
    const auto path = dir.file("scan.RUN");
    std::vector<std::string> messages;

    const Outcome outcome = createRunProgram(
        test::utf8Path(path), kProgram, kCmdLine, test::asSpan(scanCase.runTemplate),
        [&](const std::string& message) { messages.push_back(message); });

    EXPECT_EQ(outcome, scanCase.outcome);
    const std::optional<std::string> message = expectedMessage(scanCase.outcome);
    if (message) {
        EXPECT_EQ(messages, std::vector<std::string>{*message});
        // A missing placeholder leaves the copy of the template as it was written.
        EXPECT_PRED_FORMAT2(test::sameBytes, test::readFileBytes(path),
                            test::bytesOf(scanCase.runTemplate));
    } else {
        EXPECT_TRUE(messages.empty());
        EXPECT_PRED_FORMAT2(test::sameBytes, test::readFileBytes(path),
                            filled(scanCase.runTemplate, scanCase.programAt, scanCase.cmdLineAt));
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmallTemplates, GeneratorScan,
    ::testing::Values(
        ScanCase{"SeparatedPlaceholders", P(40) + "x" + C(80), Outcome::done, 0, 41},
        ScanCase{"Run39PSkipped", "x" + P(39) + "x" + P(40) + "x" + C(80) + "x", Outcome::done, 41,
                 82},
        ScanCase{"Run41PSkipped", P(41) + "x" + P(40) + "y" + C(80), Outcome::done, 42, 83},
        ScanCase{"Run80PIsNoPlaceholder", P(80) + "x" + C(80), Outcome::programPlaceholderNotFound},
        ScanCase{"Run39PAtEnd", "x" + P(39), Outcome::programPlaceholderNotFound},
        ScanCase{"NoPAtAll", "hello " + C(80) + " world", Outcome::programPlaceholderNotFound},
        ScanCase{"EmptyTemplate", "", Outcome::programPlaceholderNotFound},
        ScanCase{"LowercaseIsNoPlaceholder", letters('p', 40) + "x" + letters('c', 80),
                 Outcome::programPlaceholderNotFound},
        // The byte ending the P run is consumed: a C run right after it counts from
        // its second letter.
        ScanCase{"Run80CRightAfterPCountsAs79", P(40) + C(80), Outcome::cmdLinePlaceholderNotFound},
        ScanCase{"Run81CRightAfterPCountsAs80", P(40) + C(81), Outcome::done, 0, 41},
        // The command-line scan starts after the program placeholder.
        ScanCase{"Run80CBeforePNotFound", C(80) + "x" + P(40) + "x",
                 Outcome::cmdLinePlaceholderNotFound},
        ScanCase{"Run80CBeforeAndAfterP", C(80) + "x" + P(40) + "x" + C(80), Outcome::done, 81,
                 122},
        ScanCase{"Runs79And81CSkipped", P(40) + "x" + C(79) + "x" + C(81) + "x" + C(80) + "x",
                 Outcome::done, 0, 203},
        // A run that reaches the end of the file ends there and counts.
        ScanCase{"Run40PAtVeryEnd", "abc" + P(40), Outcome::cmdLinePlaceholderNotFound},
        ScanCase{"Run80CAtVeryEnd", "ab" + P(40) + "x" + C(80), Outcome::done, 2, 43},
        // Only the first run of exactly 40 counts; a later one stays as it is.
        ScanCase{"SecondPlaceholderUntouched", P(40) + "x" + C(80) + "x" + P(40) + "x" + C(80),
                 Outcome::done, 0, 41}),
    test::RowName{});

// A file system on which another program changes the file after the template has been
// written and before it is opened again, while the tool does not hold it.
class ChangedBetweenStepsFileSystem final : public FileSystem {
public:
    explicit ChangedBetweenStepsFileSystem(std::function<void(const std::string&)> change)
        : change_(std::move(change)) {}
    OpenedFile createOrReplace(const std::string& path) override {
        return platformFileSystem().createOrReplace(path);
    }
    OpenedFile openExisting(const std::string& path) override {
        change_(path);
        return platformFileSystem().openExisting(path);
    }
    OpenedFile openForReading(const std::string& path) override {
        return platformFileSystem().openForReading(path);
    }

private:
    std::function<void(const std::string&)> change_;
};

// Whatever another program made of the file while it was not held, the tool fills only the
// template it wrote: a grown, cut or rewritten file (a second run of the tool among them) is
// refused as one that cannot be opened, and left as the other program left it, even where
// the scan would still find both placeholders in it.
TEST(GeneratorChangedFile, FileChangedBetweenTheStepsIsRefusedAndLeftAlone) {
    const std::string runTemplate = "ab" + P(40) + "x" + C(80);
    const Bytes filledByAnotherRun = filled(runTemplate, 2, 43);
    const struct {
        const char* name;
        std::string left;  // what the other program leaves in the file
    } cases[] = {
        {"grown", runTemplate + "x" + C(80)},
        {"cut", runTemplate.substr(0, 50)},
        {"emptied", ""},
        {"filled by another run",
         std::string(filledByAnotherRun.begin(), filledByAnotherRun.end())},
        {"one byte changed", "aB" + P(40) + "x" + C(80)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir dir;
        const auto path = dir.file("changed.RUN");
        const std::string name = test::utf8Path(path);
        ChangedBetweenStepsFileSystem fileSystem(
            [&](const std::string&) { test::writeFileBytes(path, test::bytesOf(c.left)); });
        std::vector<std::string> messages;
        try {
            createRunProgram(
                name, kProgram, kCmdLine, test::asSpan(runTemplate),
                [&](const std::string& message) { messages.push_back(message); }, fileSystem);
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            EXPECT_EQ(error.what(), "Cannot open file " + name);
            EXPECT_EQ(error.systemReason(),
                      "another program changed it after the template was written");
        }
        EXPECT_TRUE(messages.empty());
        EXPECT_PRED_FORMAT2(test::sameBytes, test::readFileBytes(path), test::bytesOf(c.left));
    }
}

}  // namespace
}  // namespace xolrc
