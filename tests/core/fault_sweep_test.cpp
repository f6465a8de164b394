// Every file call the generator makes is failed in turn, or made to come up short, once
// and from then on, until a run goes through without a fault: each run must end with the
// error text that belongs to the faulty call (or with its normal outcome) and no open file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fault_injecting_file_system.h"
#include "file_bytes.h"
#include "gtest_printers.h"
#include "run_generator.h"
#include "run_template.h"
#include "temp_dir.h"

namespace xolrc {
namespace {

using test::FaultInjectingFileSystem;
using test::FaultKind;
using test::FaultMode;
using test::FileCall;
using test::FileCallRecord;

// The error text a failed call must surface as, or nullopt when the failure
// cannot hurt the result and the run goes on to its normal outcome.
std::optional<std::string> expectedError(const FileCallRecord& fault, FaultMode mode,
                                         FaultKind kind, const std::string& name) {
    switch (fault.call) {
        case FileCall::createOrReplace:
            return "Cannot create file " + name;
        case FileCall::openExisting:
        case FileCall::openForReading:
            return "Cannot open file " + name;
        case FileCall::length:
            return "Stream read error";
        case FileCall::read:
            if (kind == FaultKind::fail) {
                return "Stream read error";
            }
            // One short read is finished by the next one. Reads that keep coming up short
            // end in a read of nothing before the file's length: a file cut meanwhile.
            if (mode == FaultMode::once) {
                return std::nullopt;
            }
            return "Cannot open file " + name;
        case FileCall::seek:
            // Positioning for the read of the reopened file, or for a write after it.
            return fault.handleHadRead ? "Stream write error" : "Stream read error";
        case FileCall::write:
            return "Stream write error";
        case FileCall::close:
            // A close after writes may lose them; one after reading only loses nothing.
            if (fault.handleHadWrite) {
                return "Stream write error";
            }
            return std::nullopt;
    }
    return std::nullopt;
}

struct SweepCase {
    const char* name;
    std::vector<std::uint8_t> runTemplate;
    Outcome outcome;
    std::optional<std::string> message;
};

struct RunResult {
    std::optional<Outcome> outcome;
    std::optional<std::string> error;
    std::vector<std::string> messages;
};

RunResult runOnce(const std::string& name, const SweepCase& sweepCase, FileSystem& fileSystem) {
    RunResult result;
    try {
        result.outcome = createRunProgram(
            name, "PROG.EXE", "/x", sweepCase.runTemplate,
            [&](const std::string& message) { result.messages.push_back(message); }, fileSystem);
    } catch (const FileError& error) {
        result.error = error.what();
    }
    return result;
}

std::string describe(const std::vector<FileCallRecord>& calls) {
    std::string text;
    for (const FileCallRecord& call : calls) {
        text += std::string(test::fileCallName(call.call)) + "#" + std::to_string(call.handle) +
                "(" + std::to_string(call.argument) + ")" + (call.failed ? "!" : "") + " ";
    }
    return text;
}

class FaultSweep : public ::testing::TestWithParam<std::tuple<SweepCase, FaultMode, FaultKind>> {};

TEST_P(FaultSweep, EveryFailedCallEndsWithItsTextAndNoOpenFile) {
    const auto& [sweepCase, mode, kind] = GetParam();
    const test::TempDir dir;
    const auto path = dir.file("sweep.RUN");
    const std::string name = test::utf8Path(path);

    // The result without faults, to compare each recovered run with.
    const RunResult clean = runOnce(name, sweepCase, platformFileSystem());
    ASSERT_EQ(clean.outcome, sweepCase.outcome);
    const test::Bytes cleanBytes = test::readFileBytes(path);

    bool passedWithoutFault = false;
    for (std::size_t n = 1; n < 100 && !passedWithoutFault; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        std::filesystem::remove(path);
        FaultInjectingFileSystem fileSystem(platformFileSystem());
        fileSystem.failCall(n, mode, kind);

        const RunResult result = runOnce(name, sweepCase, fileSystem);
        SCOPED_TRACE(describe(fileSystem.calls()));
        EXPECT_EQ(fileSystem.openHandles(), 0) << "a file was left open";

        const std::optional<FileCallRecord> fault = fileSystem.firstFault();
        if (!fault) {
            passedWithoutFault = true;
        }
        const std::optional<std::string> error =
            fault ? expectedError(*fault, mode, kind, name) : std::nullopt;
        if (error) {
            EXPECT_EQ(result.error, error);
            EXPECT_FALSE(result.outcome.has_value());
            // Past the first step the file is a whole template, filled only as far as
            // the writes before the fault got.
            if (fault->handle >= 2) {
                EXPECT_EQ(std::filesystem::file_size(path), sweepCase.runTemplate.size());
            }
            if (fault->handle >= 2 && fault->call != FileCall::write && !fault->handleHadWrite) {
                EXPECT_PRED_FORMAT2(test::sameBytes, test::readFileBytes(path),
                                    sweepCase.runTemplate);
            }
        } else {
            EXPECT_EQ(result.error, std::nullopt);
            EXPECT_EQ(result.outcome, sweepCase.outcome);
            EXPECT_PRED_FORMAT2(test::sameBytes, test::readFileBytes(path), cleanBytes);
        }
        // The message belongs to the not-found outcomes only, and comes once.
        if (result.outcome && sweepCase.message) {
            EXPECT_EQ(result.messages, std::vector<std::string>{*sweepCase.message});
        } else {
            EXPECT_TRUE(result.messages.empty());
        }

        // Whatever failed, the file was let go: a fresh attempt succeeds.
        const RunResult again = runOnce(name, sweepCase, platformFileSystem());
        EXPECT_EQ(again.outcome, sweepCase.outcome);
        EXPECT_PRED_FORMAT2(test::sameBytes, test::readFileBytes(path), cleanBytes);
    }
    EXPECT_TRUE(passedWithoutFault) << "the sweep never reached a run without a fault";
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return test::bytesOf(text);
}

const SweepCase kSweepCases[] = {
    {"Success", {runTemplate().begin(), runTemplate().end()}, Outcome::done, std::nullopt},
    {"ProgramPlaceholderMissing", bytesOf("no placeholder here " + std::string(80, 'C')),
     Outcome::programPlaceholderNotFound,
     "ERROR - Program is corrupted.  Placeholder not found. (P)"},
    {"CmdLinePlaceholderMissing", bytesOf(std::string(40, 'P') + " and no command line"),
     Outcome::cmdLinePlaceholderNotFound,
     "ERROR - Program is corrupted.  Placeholder not found. (C)"},
};

INSTANTIATE_TEST_SUITE_P(
    Paths, FaultSweep,
    ::testing::Combine(::testing::ValuesIn(kSweepCases),
                       ::testing::Values(FaultMode::once, FaultMode::fromThenOn),
                       ::testing::Values(FaultKind::fail, FaultKind::shorten)),
    [](const ::testing::TestParamInfo<std::tuple<SweepCase, FaultMode, FaultKind>>& paramInfo) {
        return std::string(std::get<0>(paramInfo.param).name) +
               (std::get<1>(paramInfo.param) == FaultMode::once ? "Once" : "FromThenOn") +
               (std::get<2>(paramInfo.param) == FaultKind::fail ? "Failing" : "Short");
    });

// The calls of a run without faults: one write for the template, then the command
// line written before the program, each with one write at its placeholder.
TEST(FaultSweepTrace, SuccessfulRunMakesTheseCalls) {
    const test::TempDir dir;
    FaultInjectingFileSystem fileSystem(platformFileSystem());
    const Outcome outcome = createRunProgram(
        test::utf8Path(dir.file("trace.RUN")), "A", "B", runTemplate(), [](const std::string&) {},
        fileSystem);
    ASSERT_EQ(outcome, Outcome::done);

    std::vector<std::tuple<FileCall, int, std::uint64_t>> writesAndSeeks;
    for (const FileCallRecord& call : fileSystem.calls()) {
        if (call.call == FileCall::write || call.call == FileCall::seek ||
            call.call == FileCall::createOrReplace || call.call == FileCall::openExisting ||
            call.call == FileCall::close) {
            writesAndSeeks.emplace_back(call.call, call.handle, call.argument);
        }
    }
    const std::vector<std::tuple<FileCall, int, std::uint64_t>> expected = {
        {FileCall::createOrReplace, 1, 0}, {FileCall::write, 1, 3773}, {FileCall::close, 1, 0},
        {FileCall::openExisting, 2, 0},    {FileCall::seek, 2, 0},     {FileCall::seek, 2, 1865},
        {FileCall::write, 2, 80},          {FileCall::seek, 2, 1821},  {FileCall::write, 2, 40},
        {FileCall::close, 2, 0},
    };
    EXPECT_EQ(writesAndSeeks, expected) << describe(fileSystem.calls());
}

}  // namespace
}  // namespace xolrc
