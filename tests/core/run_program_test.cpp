// Run programs written from the real template: only the two placeholders change,
// texts are filled or cut to width, and any earlier file is replaced completely.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "gtest_printers.h"
#include "named_rows.h"
#include "run_generator.h"
#include "run_program_bytes.h"
#include "run_template.h"
#include "run_template_layout.h"
#include "temp_dir.h"

namespace xolrc {
namespace {

using test::Bytes;
using test::PrintTo;

struct Texts {
    const char* name;
    std::string program;
    std::string cmdLine;
    // What the two placeholders must hold afterwards.
    std::string programField;
    std::string cmdLineField;
};

struct Written {
    Outcome outcome;
    std::vector<std::string> messages;
};

Written writeRunProgram(const std::filesystem::path& path, const std::string& program,
                        const std::string& cmdLine) {
    Written written{};
    written.outcome =
        createRunProgram(test::utf8Path(path), program, cmdLine, runTemplate(),
                         [&](const std::string& message) { written.messages.push_back(message); });
    return written;
}

std::string fieldAt(const Bytes& bytes, std::size_t offset, std::size_t width) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            bytes.begin() + static_cast<std::ptrdiff_t>(offset + width)};
}

class RunProgramTexts : public ::testing::TestWithParam<Texts> {};

TEST_P(RunProgramTexts, ChangeOnlyThePlaceholders) {
    const Texts& texts = GetParam();
    const test::TempDir dir;
    const auto path = dir.file("out.RUN");

    const Written written = writeRunProgram(path, texts.program, texts.cmdLine);

    EXPECT_EQ(written.outcome, Outcome::done);
    EXPECT_TRUE(written.messages.empty());
    const Bytes bytes = test::readFileBytes(path);
    ASSERT_EQ(bytes.size(), 3773u);
    EXPECT_EQ(fieldAt(bytes, layout::kProgramPlaceholderOffset, 40), texts.programField);
    EXPECT_EQ(fieldAt(bytes, layout::kCmdLinePlaceholderOffset, 80), texts.cmdLineField);
    EXPECT_EQ(fieldAt(bytes, 53, 5), "VEQ32");
    for (const std::size_t offset : test::differingOffsets(bytes, runTemplate())) {
        EXPECT_TRUE(layout::insidePlaceholder(offset)) << "byte " << offset << " changed";
    }
}

const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";

INSTANTIATE_TEST_SUITE_P(
    RealTemplate, RunProgramTexts,
    ::testing::Values(Texts{"Empty", "", "", std::string(40, ' '), std::string(80, ' ')},
                      Texts{"Short", "EDIT.COM", "/H", "EDIT.COM" + std::string(32, ' '),
                            "/H" + std::string(78, ' ')},
                      Texts{"FullWidth", kAlphabet.substr(0, 40),
                            (kAlphabet + kAlphabet).substr(0, 80), kAlphabet.substr(0, 40),
                            (kAlphabet + kAlphabet).substr(0, 80)},
                      Texts{"OverLongIsCut", kAlphabet.substr(0, 41), kAlphabet + kAlphabet,
                            kAlphabet.substr(0, 40), (kAlphabet + kAlphabet).substr(0, 80)},
                      // The placeholder letters themselves and code-page bytes above 127 are
                      // written as they are, one byte each.
                      Texts{"PlaceholderLettersAndHighBytes", std::string(40, 'P'),
                            "C:\\Caf\xE9 \x80 5", std::string(40, 'P'),
                            "C:\\Caf\xE9 \x80 5" + std::string(69, ' ')}),
    test::RowName{});

// Whatever stood in the file before, the result is the same 3,773 bytes.
TEST(RunProgramFile, ReplacesAnyEarlierContentCompletely) {
    const test::TempDir dir;
    const Bytes fresh = [&] {
        const auto path = dir.file("fresh.RUN");
        EXPECT_EQ(writeRunProgram(path, "B.EXE", "b").outcome, Outcome::done);
        return test::readFileBytes(path);
    }();

    struct Earlier {
        const char* name;
        Bytes content;
    };
    const std::vector<Earlier> earlier = {
        {"longer file", Bytes(10000, 0xAA)},
        {"shorter file", Bytes(100, 0x55)},
        {"empty file", Bytes{}},
    };
    for (const Earlier& before : earlier) {
        const auto path = dir.file(std::string(before.name) + ".RUN");
        test::writeFileBytes(path, before.content);
        EXPECT_EQ(writeRunProgram(path, "B.EXE", "b").outcome, Outcome::done);
        EXPECT_PRED_FORMAT2(test::sameBytes, test::readFileBytes(path), fresh) << before.name;
    }

    // An earlier run program with longer texts: none of them survives.
    const auto path = dir.file("earlier-run-program.RUN");
    ASSERT_EQ(writeRunProgram(path, std::string(40, 'X'), std::string(80, 'Y')).outcome,
              Outcome::done);
    ASSERT_EQ(writeRunProgram(path, "B.EXE", "b").outcome, Outcome::done);
    EXPECT_PRED_FORMAT2(test::sameBytes, test::readFileBytes(path), fresh);
}

TEST(RunProgramFile, SameInputsGiveIdenticalFiles) {
    const test::TempDir dir;
    const auto first = dir.file("first.RUN");
    const auto second = dir.file("second.RUN");
    ASSERT_EQ(writeRunProgram(first, "PROG.EXE", "-a -b").outcome, Outcome::done);
    ASSERT_EQ(writeRunProgram(second, "PROG.EXE", "-a -b").outcome, Outcome::done);
    const Bytes once = test::readFileBytes(first);
    ASSERT_EQ(writeRunProgram(first, "PROG.EXE", "-a -b").outcome, Outcome::done);
    EXPECT_PRED_FORMAT2(test::sameBytes, test::readFileBytes(first), once);
    EXPECT_PRED_FORMAT2(test::sameBytes, test::readFileBytes(second), once);
}

// Paths that cannot hold a file fail at the first step, with the path as given.
TEST(RunProgramFile, CannotCreateAFolderOrInAMissingFolder) {
    const test::TempDir dir;
    std::filesystem::create_directory(dir.file("folder.RUN"));
    const std::vector<std::filesystem::path> paths = {
        dir.file("folder.RUN"),
        dir.file("missing") / "out.RUN",
    };
    for (const auto& path : paths) {
        const std::string name = test::utf8Path(path);
        std::vector<std::string> messages;
        try {
            createRunProgram(name, "A", "B", runTemplate(),
                             [&](const std::string& message) { messages.push_back(message); });
            ADD_FAILURE() << "no error for " << name;
        } catch (const FileError& error) {
            EXPECT_STREQ(error.what(), ("Cannot create file " + name).c_str());
        }
        EXPECT_TRUE(messages.empty());
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.RUN")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("folder.RUN")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

// A failed comparison says where the blocks part and what stands there, and an outcome
// by its name: the support the suites' assertions rely on.
TEST(TestSupport, FailuresNameTheFirstDifferingOffsetAndTheOutcome) {
    std::vector<std::uint8_t> expected(runTemplate().begin(), runTemplate().end());
    std::vector<std::uint8_t> actual = expected;
    actual[layout::kProgramPlaceholderOffset + 3] = 'X';
    const std::string message =
        test::sameBytes("actual", "expected", actual, expected).failure_message();
    EXPECT_NE(message.find("1 of the first 3773 differ; first difference at offset 1824"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("50 50 50 [58] 50"), std::string::npos) << message;
    EXPECT_NE(test::sameBytes("a", "b", actual, std::span(expected).first(100)).failure_message(),
              "");
    EXPECT_TRUE(test::sameBytes("a", "b", expected, expected));
    EXPECT_EQ(::testing::PrintToString(Outcome::cmdLinePlaceholderNotFound),
              "Outcome::cmdLinePlaceholderNotFound");
}

}  // namespace
}  // namespace xolrc
