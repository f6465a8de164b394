// libFuzzer target: createRunProgram on arbitrary templates and texts, on a file system
// in memory that fails or shortens one of its calls, checked against a plain model of the
// placeholder search and against the bytes it must leave alone.
//
// Input: byte 0 is the file fault (see fuzz_support.h); byte 1 picks the template, bytes
// 2 and 3 give the lengths of the program text and the command-line text, which follow;
// the rest is either
//   - the template itself (byte 1 even), or
//   - edits to the built-in template (byte 1 odd): when bit 1 of byte 1 is set, two
//     bytes (little-endian) first cut the template to that length modulo its size + 1;
//     then each three bytes, a 16-bit offset and a value, set one byte.
// Invariants: the outcome is the model's; a success leaves exactly the filled template
// and a not-found outcome the unchanged template, and either only when no fault came in
// the way of the result; a fault ends in a file error of the faulty call's kind; no file
// stays open; for the built-in template, show's reader gives the texts back.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fault_injecting_file_system.h"
#include "file_bytes.h"
#include "file_error.h"
#include "fuzz_support.h"
#include "in_memory_file_system.h"
#include "run_generator.h"
#include "run_program_reader.h"
#include "run_template.h"

namespace {

using xolrc::fuzz::check;
using xolrc::fuzz::fail;
using xolrc::test::Bytes;

struct FuzzInput {
    std::uint8_t faultPlan = 0;
    bool builtInTemplate = false;
    Bytes runTemplate;
    std::string program;
    std::string cmdLine;
};

FuzzInput splitInput(std::span<const std::uint8_t> data) {
    xolrc::fuzz::InputReader in(data);
    FuzzInput input;
    input.faultPlan = in.byte();
    const std::uint8_t mode = in.byte();
    const std::size_t programLength = in.byte();
    const std::size_t cmdLineLength = in.byte();
    input.program = in.text(programLength);
    input.cmdLine = in.text(cmdLineLength);
    if ((mode & 1) == 0) {
        input.runTemplate.assign(in.rest().begin(), in.rest().end());
        return input;
    }
    const auto builtIn = xolrc::runTemplate();
    input.runTemplate.assign(builtIn.begin(), builtIn.end());
    input.builtInTemplate = true;
    if ((mode & 2) != 0) {
        input.runTemplate.resize(in.word() % (builtIn.size() + 1));
        input.builtInTemplate = false;
    }
    while (in.rest().size() >= 3 && !input.runTemplate.empty()) {
        const std::size_t offset = in.word() % input.runTemplate.size();
        const std::uint8_t value = in.byte();
        input.builtInTemplate = input.builtInTemplate && input.runTemplate[offset] == value;
        input.runTemplate[offset] = value;
    }
    return input;
}

// The model: the program placeholder is the first maximal run of exactly 40 "P". The
// byte after it is consumed by that search, so the command-line placeholder is the
// first maximal run of exactly 80 "C" in what follows that byte, a run that starts at
// the consumed byte being counted from its second letter.
struct Run {
    std::size_t start = 0;
    std::size_t end = 0;  // one past the last letter
};

std::optional<Run> firstRunOfExactly(const Bytes& bytes, std::size_t from, std::uint8_t letter,
                                     std::size_t width) {
    std::size_t start = from;
    while (start < bytes.size()) {
        if (bytes[start] != letter) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] == letter) {
            ++end;
        }
        if (end - start == width) {
            return Run{start, end};
        }
        start = end;
    }
    return std::nullopt;
}

struct ModelResult {
    xolrc::Outcome outcome = xolrc::Outcome::done;
    Run program;
    Run cmdLine;
};

ModelResult model(const Bytes& runTemplate) {
    ModelResult result;
    const std::optional<Run> program = firstRunOfExactly(runTemplate, 0, 'P', 40);
    if (!program) {
        result.outcome = xolrc::Outcome::programPlaceholderNotFound;
        return result;
    }
    const std::size_t after = std::min(program->end + 1, runTemplate.size());
    const std::optional<Run> cmdLine = firstRunOfExactly(runTemplate, after, 'C', 80);
    if (!cmdLine) {
        result.outcome = xolrc::Outcome::cmdLinePlaceholderNotFound;
        return result;
    }
    result.program = *program;
    result.cmdLine = *cmdLine;
    return result;
}

std::string filledOut(const std::string& text, std::size_t width) {
    std::string value = text.substr(0, std::min(text.size(), width));
    while (value.size() < width) {
        value += ' ';
    }
    return value;
}

// The error texts a faulty call may end in.
bool isFileErrorText(const std::string& text, const std::string& name) {
    return text == "Cannot create file " + name || text == "Cannot open file " + name ||
           text == xolrc::kStreamWriteError || text == xolrc::kStreamReadError;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input = splitInput({data, size});
    const std::string name = "out.RUN";
    xolrc::fuzz::FaultyDisk faulty(input.faultPlan);
    xolrc::test::InMemoryFileSystem& disk = faulty.disk;
    xolrc::test::FaultInjectingFileSystem& fileSystem = faulty.files;

    std::vector<std::string> messages;
    std::optional<xolrc::Outcome> outcome;
    std::string error;
    try {
        outcome = xolrc::createRunProgram(
            name, input.program, input.cmdLine, input.runTemplate,
            [&messages](const std::string& message) { messages.push_back(message); }, fileSystem);
    } catch (const xolrc::FileError& fileError) {
        error = fileError.what();
    }
    check(faulty.allClosed(), "every file is closed");
    const bool faulted = fileSystem.firstFault().has_value();
    const std::optional<Bytes> written = disk.contents(name);

    if (!outcome) {
        check(faulted, "a file error only where a call failed");
        check(isFileErrorText(error, name), "a file error carries a file error's text");
        check(messages.empty(), "a file error shows no plain message");
        return 0;
    }
    check(written.has_value(), "an outcome leaves the file");
    check(written->size() == input.runTemplate.size(), "the output has the template's length");
    const ModelResult expected = model(input.runTemplate);
    check(*outcome == expected.outcome, "the outcome matches the model");

    if (*outcome != xolrc::Outcome::done) {
        check(messages.size() == 1, "a missing placeholder is shown once");
        check(messages[0] == (*outcome == xolrc::Outcome::programPlaceholderNotFound
                                  ? xolrc::kProgramNotFoundMessage
                                  : xolrc::kCmdLineNotFoundMessage),
              "the message names the missing placeholder");
        check(*written == input.runTemplate, "without both placeholders the copy is unchanged");
        return 0;
    }
    check(messages.empty(), "success shows nothing");
    const std::string program = filledOut(input.program, 40);
    const std::string cmdLine = filledOut(input.cmdLine, 80);
    for (std::size_t i = 0; i < written->size(); ++i) {
        if (i >= expected.program.start && i < expected.program.end) {
            check((*written)[i] == static_cast<std::uint8_t>(program[i - expected.program.start]),
                  "the program placeholder holds the program text, filled out");
        } else if (i >= expected.cmdLine.start && i < expected.cmdLine.end) {
            check((*written)[i] == static_cast<std::uint8_t>(cmdLine[i - expected.cmdLine.start]),
                  "the command-line placeholder holds the command line, filled out");
        } else {
            check((*written)[i] == input.runTemplate[i],
                  "bytes outside the placeholders never change");
        }
    }
    if (input.builtInTemplate) {
        // Create, then show: the reader gives back the stored texts, filled out.
        const xolrc::cli::ReadResult read = xolrc::cli::readRunProgram(name, disk);
        check(read.status == xolrc::cli::ReadStatus::ok, "a run program reads back");
        check(read.storedProgram == program && read.storedCmdLine == cmdLine,
              "show gives back the texts created");
    }
    return 0;
}
