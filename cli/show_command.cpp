// show, file by file: the reader's answer printed for a person or as one JSON object.
#include "show_command.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "exit_codes.h"
#include "run_generator.h"
#include "run_program_reader.h"
#include "stored_code_page.h"
#include "stored_text.h"
#include "stored_text_display.h"
#include "terminal_text.h"
#include "tool_names.h"
#include "utf8.h"

namespace xolrc::cli {
namespace {

ReadResult readOne(const std::string& file, FileSystem& fileSystem, std::istream* in) {
    if (file != kStandardStreamName) {
        return readRunProgram(file, fileSystem);
    }
    if (in == nullptr) {
        std::istringstream nothing;
        return readRunProgram(nothing, "standard input");
    }
    return readRunProgram(*in, "standard input");
}

int exitCodeOf(const ReadResult& result) {
    switch (result.status) {
        case ReadStatus::ok:
            return kExitSuccess;
        case ReadStatus::notARunProgram:
            return kExitNotARunProgram;
        case ReadStatus::cannotRead:
            break;
    }
    return kExitFileError;
}

std::string problemText(const ReadResult& result) {
    return result.status == ReadStatus::cannotRead
               ? withSystemReason(result.problem, result.systemReason)
               : result.problem;
}

// A placeholder that still holds its letters: the texts are shown as they are, since a
// user could have typed them, with a word on what a stopped run leaves.
void noteUnfilledPlaceholders(const std::string& file, const ReadResult& result,
                              const Messages& messages) {
    const auto note = [&](const char* placeholder, std::size_t width, char letter) {
        messages.error("note: the " + std::string(placeholder) + " placeholder of " + file +
                       " still holds its " + std::to_string(width) + " letters \"" + letter +
                       "\"; the run that wrote the file may have been stopped before it "
                       "filled it in");
    };
    if (result.cmdLineUnfilled) {
        note("command-line", kCmdLineWidth, kCmdLineLetter);
    }
    if (result.programUnfilled) {
        note("program", kProgramWidth, kProgramLetter);
    }
}

void printForAPerson(const std::string& file, const ReadResult& result, bool named,
                     std::ostream& out, const Messages& messages) {
    if (named) {
        out << "file: " << messages.shownName(file) << '\n';
    }
    if (result.status != ReadStatus::ok) {
        messages.error(problemText(result));
        return;
    }
    out << "program: " << displayStoredText(result.storedProgram, messages.charset()) << '\n'
        << "cmdline: " << displayStoredText(result.storedCmdLine, messages.charset()) << '\n';
    noteUnfilledPlaceholders(file, result, messages);
}

// The stored text as Unicode for JSON: trailing fill removed, each byte the character the
// code page gives it (a control byte its control character), U+FFFD for a byte that is no
// character; the bytes themselves go beside it in hex.
std::string decodedStoredText(std::string_view stored) {
    std::string utf8;
    for (const char byte : withoutFill(stored)) {
        const std::optional<char32_t> character =
            storedCodePageCharacter(static_cast<std::uint8_t>(byte));
        appendUtf8(utf8, character.value_or(U'\uFFFD'));
    }
    return utf8;
}

std::string hexOf(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x",
                      static_cast<unsigned>(static_cast<std::uint8_t>(byte)));
        hex += digits;
    }
    return hex;
}

void printAsJson(const std::string& file, const ReadResult& result, std::ostream& out,
                 const Messages& messages) {
    // The name as text; a byte of it that is no exact character of the locale's set is
    // no UTF-8 either, and becomes U+FFFD below.
    const std::string name = messages.displayed(file);
    nlohmann::ordered_json line;
    line["file"] = name;
    switch (result.status) {
        case ReadStatus::ok: {
            line["status"] = "ok";
            line["program"] = decodedStoredText(result.storedProgram);
            line["cmdline"] = decodedStoredText(result.storedCmdLine);
            line["program_bytes"] = hexOf(result.storedProgram);
            line["cmdline_bytes"] = hexOf(result.storedCmdLine);
            nlohmann::ordered_json unfilled = nlohmann::ordered_json::array();
            if (result.programUnfilled) {
                unfilled.push_back("program");
            }
            if (result.cmdLineUnfilled) {
                unfilled.push_back("cmdline");
            }
            line["unfilled"] = std::move(unfilled);
            break;
        }
        case ReadStatus::notARunProgram:
            line["status"] = "not-a-run-program";
            line["message"] = withTextsReplaced(problemText(result), file, name);
            break;
        case ReadStatus::cannotRead:
            line["status"] = "file-error";
            line["message"] = withTextsReplaced(problemText(result), file, name);
            break;
    }
    // ASCII only, whatever the terminal's character set; a name that is not UTF-8 has
    // U+FFFD for its broken bytes.
    out << line.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace

int runShow(const ShowRequest& request, FileSystem& fileSystem, std::istream* in, std::ostream& out,
            const Messages& messages) {
    int worst = kExitSuccess;
    for (const std::string& file : request.files) {
        const ReadResult result = readOne(file, fileSystem, in);
        if (request.json) {
            printAsJson(file, result, out, messages);
        } else {
            printForAPerson(file, result, request.files.size() > 1, out, messages);
        }
        worst = std::max(worst, exitCodeOf(result));
    }
    return worst;
}

}  // namespace xolrc::cli
