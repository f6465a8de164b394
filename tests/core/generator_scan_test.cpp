// How the generator finds its placeholders: small templates for each edge of the
// byte-by-byte scan, checked by outcome, message and the bytes left in the file.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "file_bytes.h"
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
    // Bytes another program appends to the file between writing the template and
    // opening it again.
    std::string appended = "";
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

// Runs the generator on the case's template and checks the outcome, the message and
// the file, which holds the template (and what was appended) with the placeholders
// filled when both were found, and unchanged otherwise.
void expectScanResult(const ScanCase& scanCase, FileSystem& fileSystem) {
    const test::TempDir dir;
    const auto path = dir.file("scan.RUN");
    std::vector<std::string> messages;

    const Outcome outcome = createRunProgram(
        test::utf8Path(path), kProgram, kCmdLine, test::asSpan(scanCase.runTemplate),
        [&](const std::string& message) { messages.push_back(message); }, fileSystem);

    EXPECT_EQ(outcome, scanCase.outcome);
    const std::string fileBefore = scanCase.runTemplate + scanCase.appended;
    const std::optional<std::string> message = expectedMessage(scanCase.outcome);
    if (message) {
        EXPECT_EQ(messages, std::vector<std::string>{*message});
        // A missing placeholder leaves the copy of the template as it was written.
        EXPECT_EQ(test::readFileBytes(path), test::bytesOf(fileBefore));
    } else {
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(test::readFileBytes(path),
                  filled(fileBefore, scanCase.programAt, scanCase.cmdLineAt));
    }
}

class GeneratorScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(GeneratorScan, FindsExactlyTheRunsItShould) {
    expectScanResult(GetParam(), platformFileSystem());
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

// A file system that lets extra bytes be appended to the file after the template
// has been written and before it is opened again, as another program could.
class AppendingFileSystem final : public FileSystem {
public:
    explicit AppendingFileSystem(std::string extra) : extra_(std::move(extra)) {}
    std::unique_ptr<File> createOrReplace(const std::string& path) override {
        return platformFileSystem().createOrReplace(path);
    }
    std::unique_ptr<File> openExisting(const std::string& path) override {
        std::ofstream(test::pathFromUtf8(path), std::ios::binary | std::ios::app) << extra_;
        return platformFileSystem().openExisting(path);
    }

private:
    std::string extra_;
};

class GeneratorScanLimits : public ::testing::TestWithParam<ScanCase> {};

TEST_P(GeneratorScanLimits, HoldInAFileThatGrew) {
    AppendingFileSystem fileSystem(GetParam().appended);
    expectScanResult(GetParam(), fileSystem);
}

// The program scan starts no run at or past the template's length, while the
// command-line scan runs to the end of the file as it now is.
INSTANTIATE_TEST_SUITE_P(
    GrownFiles, GeneratorScanLimits,
    ::testing::Values(ScanCase{"ProgramScanStopsAtTheTemplateLength", "abc",
                               Outcome::programPlaceholderNotFound, 0, 0, P(40) + "x" + C(80)},
                      ScanCase{"RunStartedInsideTheTemplateContinuesPastIt", "abP", Outcome::done,
                               2, 43, P(39) + "x" + C(80)}),
    test::RowName{});

}  // namespace
}  // namespace xolrc
