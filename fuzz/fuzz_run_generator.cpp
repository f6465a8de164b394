// libFuzzer target: createRunProgram on arbitrary templates and texts, checked against
// a plain model of the placeholder search and against the bytes it must leave alone.
//
// Input: byte 0 picks the template, bytes 1 and 2 give the lengths of the program text
// and the command-line text, which follow; the rest is either
//   - the template itself (byte 0 even), or
//   - edits to the built-in template (byte 0 odd): when bit 1 of byte 0 is set, two
//     bytes (little-endian) first cut the template to that length modulo its size + 1;
//     then each three bytes, a 16-bit offset and a value, set one byte.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "file_error.h"
#include "run_generator.h"
#include "run_template.h"
#include "temp_dir.h"

namespace {

using xolrc::test::Bytes;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void check(bool holds, const char* what) {
    if (!holds) {
        fail(what);
    }
}

struct FuzzInput {
    Bytes runTemplate;
    std::string program;
    std::string cmdLine;
};

std::uint8_t takeByte(std::span<const std::uint8_t>& rest) {
    if (rest.empty()) {
        return 0;
    }
    const std::uint8_t byte = rest.front();
    rest = rest.subspan(1);
    return byte;
}

std::string takeText(std::span<const std::uint8_t>& rest, std::size_t length) {
    length = std::min(length, rest.size());
    std::string text(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(length));
    rest = rest.subspan(length);
    return text;
}

FuzzInput splitInput(std::span<const std::uint8_t> rest) {
    FuzzInput input;
    const std::uint8_t mode = takeByte(rest);
    const std::size_t programLength = takeByte(rest);
    const std::size_t cmdLineLength = takeByte(rest);
    input.program = takeText(rest, programLength);
    input.cmdLine = takeText(rest, cmdLineLength);
    if ((mode & 1) == 0) {
        input.runTemplate.assign(rest.begin(), rest.end());
        return input;
    }
    const auto builtIn = xolrc::runTemplate();
    input.runTemplate.assign(builtIn.begin(), builtIn.end());
    if ((mode & 2) != 0) {
        const std::size_t low = takeByte(rest);
        const std::size_t length = low | (std::size_t{takeByte(rest)} << 8);
        input.runTemplate.resize(length % (builtIn.size() + 1));
    }
    while (rest.size() >= 3 && !input.runTemplate.empty()) {
        const std::size_t low = takeByte(rest);
        const std::size_t offset = low | (std::size_t{takeByte(rest)} << 8);
        input.runTemplate[offset % input.runTemplate.size()] = takeByte(rest);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One output file per fuzzing process, on tmpfs when there is one.
    static const xolrc::test::TempDir folder(xolrc::test::memoryBackedTempBase());
    static const std::string output = xolrc::test::utf8Path(folder.file("out.RUN"));
    const FuzzInput input = splitInput({data, size});

    std::vector<std::string> messages;
    xolrc::Outcome outcome = xolrc::Outcome::done;
    try {
        outcome = xolrc::createRunProgram(
            output, input.program, input.cmdLine, input.runTemplate,
            [&messages](const std::string& message) { messages.push_back(message); });
    } catch (const xolrc::FileError& error) {
        std::fprintf(stderr, "FileError: %s\n", error.what());
        fail("a file error on tmpfs");
    }

    const Bytes written = xolrc::test::readFileBytes(output);
    check(written.size() == input.runTemplate.size(), "the output has the template's length");
    const ModelResult expected = model(input.runTemplate);
    check(outcome == expected.outcome, "the outcome matches the model");

    if (outcome != xolrc::Outcome::done) {
        check(messages.size() == 1, "a missing placeholder is shown once");
        check(messages[0] == (outcome == xolrc::Outcome::programPlaceholderNotFound
                                  ? xolrc::kProgramNotFoundMessage
                                  : xolrc::kCmdLineNotFoundMessage),
              "the message names the missing placeholder");
        check(written == input.runTemplate, "without both placeholders the copy is unchanged");
        return 0;
    }
    check(messages.empty(), "success shows nothing");
    const std::string program = filledOut(input.program, 40);
    const std::string cmdLine = filledOut(input.cmdLine, 80);
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (i >= expected.program.start && i < expected.program.end) {
            check(written[i] == static_cast<std::uint8_t>(program[i - expected.program.start]),
                  "the program placeholder holds the program text, filled out");
        } else if (i >= expected.cmdLine.start && i < expected.cmdLine.end) {
            check(written[i] == static_cast<std::uint8_t>(cmdLine[i - expected.cmdLine.start]),
                  "the command-line placeholder holds the command line, filled out");
        } else {
            check(written[i] == input.runTemplate[i],
                  "bytes outside the placeholders never change");
        }
    }
    return 0;
}
