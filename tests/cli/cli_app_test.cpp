// xolrc-cli's commands run in-process: create, show, their refusals and file errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "argument_vector.h"
#include "cli_app.h"
#include "exit_codes.h"
#include "fault_injecting_file_system.h"
#include "file_bytes.h"
#include "in_process_cli.h"
#include "named_rows.h"
#include "program_run.h"
#include "run_generator.h"
#include "run_program_bytes.h"
#include "run_program_reader.h"
#include "run_template.h"
#include "run_template_layout.h"
#include "shown_name.h"
#include "temp_dir.h"

namespace xolrc::cli::test {
namespace {

// The shared test support; its row printer by name, where GoogleTest looks it up.
using namespace xolrc::test;
using xolrc::test::PrintTo;

// The same three results a real process gives.
using CliRun = xolrc::test::ProcessRun;

CliRun runTool(std::vector<std::string> arguments,
               std::span<const std::uint8_t> createTemplate = runTemplate()) {
    return runInProcess(std::move(arguments), {}, createTemplate);
}

std::string repeated(std::string_view text, std::size_t count) {
    std::string result;
    for (std::size_t i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

// ---- create: texts that go in ----

struct CreateCase {
    const char* name;
    std::vector<std::string> options;  // after "create -o FILE"
    std::string storedProgram;         // code-page bytes expected in the file
    std::string storedCmdLine;
};

class CreateWrites : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateWrites, TemplateWithTextsFilledOut) {
    const CreateCase& c = GetParam();
    const TempDir folder;
    const auto output = folder.path() / "out.RUN";
    std::vector<std::string> arguments = {"create", "-o", utf8Path(output)};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    const CliRun run = runTool(arguments);

    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFileBytes(output),
              filledRunProgram(runTemplate(), c.storedProgram, c.storedCmdLine));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateWrites,
    ::testing::Values(
        CreateCase{"EmptyByDefault", {}, "", ""},
        CreateCase{"ShortOptions",
                   {"-p", "notepad.exe", "-c", "C:\\notes\\todo list.txt"},
                   "notepad.exe",
                   "C:\\notes\\todo list.txt"},
        CreateCase{"LongOptions", {"--program", "calc.exe", "--cmdline", "/x"}, "calc.exe", "/x"},
        CreateCase{"FullWidthWithoutFill",
                   {"-p", std::string(40, 'p'), "-c", std::string(80, 'c')},
                   std::string(40, 'p'),
                   std::string(80, 'c')},
        // Width counts code-page bytes, not UTF-8 bytes: 40 "é" are 80 UTF-8 bytes.
        CreateCase{"WidthCountsCharacters", {"-p", repeated("é", 40)}, std::string(40, '\xE9'), ""},
        CreateCase{"EuroSignTakesItsCodePageByte", {"-c", "5 € \xC3\xBF"}, "", "5 \x80 \xFF"},
        CreateCase{
            "TextsBeginningWithDash", {"--program=-x", "-c", "-f list.txt"}, "-x", "-f list.txt"},
        CreateCase{"SpacesKept", {"-p", "  a  b "}, "  a  b ", ""},
        // A decomposed accent is stored as the composed letter, and counts as one character.
        CreateCase{"DecomposedAccentStoredComposed",
                   {"-p", repeated("e\u0301", 40), "-c", "Cafe\u0301"},
                   std::string(40, '\xE9'),
                   "Caf\xE9"}),
    xolrc::test::RowName());

// ---- create: refusals, nothing written ----

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments;  // "OUT" stands for the output path
    const char* errorMentions;
};

class CreateRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CreateRefuses, WithUsageExitAndNoFile) {
    const RefusalCase& c = GetParam();
    const TempDir folder;
    std::vector<std::string> arguments = {"create"};
    for (const std::string& argument : c.arguments) {
        arguments.push_back(argument == "OUT" ? utf8Path(folder.path() / "out.RUN") : argument);
    }

    const CliRun run = runTool(arguments);

    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("xolrc-cli: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.errorMentions), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateRefuses,
    ::testing::Values(
        RefusalCase{"ProgramOverWidth",
                    {"-o", "OUT", "-p", std::string(41, 'p')},
                    "-p is 41 characters long; a run program holds at most 40"},
        RefusalCase{"CmdLineOverWidth",
                    {"-o", "OUT", "-c", std::string(81, 'c')},
                    "-c is 81 characters long; a run program holds at most 80"},
        RefusalCase{"OverWidthInCodePage", {"-o", "OUT", "-p", repeated("€", 41)}, "is 41"},
        RefusalCase{"NotInCodePage", {"-o", "OUT", "-p", "Ω.exe"}, "-p: the character"},
        RefusalCase{"MarkWithoutComposedLetter",
                    {"-o", "OUT", "-p", "q\u0301"},
                    "-p: the character \"q\u0301\" (U+0071 U+0301)"},
        RefusalCase{"InvalidUtf8", {"-o", "OUT", "-c", "a\xFF"}, "-c: invalid UTF-8"},
        RefusalCase{"LongSpellingNamed",
                    {"-o", "OUT", "--program=" + std::string(41, 'p')},
                    "--program is 41 characters long"},
        RefusalCase{"ControlCharacter", {"-o", "OUT", "-c", "a\tb"}, "control character U+0009"},
        RefusalCase{"UnknownOption", {"-o", "OUT", "--bogus"}, "--bogus"},
        RefusalCase{"StrayArgument", {"-o", "OUT", "stray"}, "stray"},
        RefusalCase{"SecondCommand", {"-o", "OUT", "show", "OUT"}, "show"},
        RefusalCase{"OptionWithoutValue", {"-o", "OUT", "-p"}, "-p"},
        RefusalCase{"OutputMissing", {"-p", "x"}, "--output"},
        RefusalCase{"OutputEmpty", {"-o", ""}, "-o: the file name is empty"}),
    xolrc::test::RowName());

TEST(Create, RefusalLeavesAnExistingFileAsItWas) {
    const TempDir folder;
    const auto output = folder.path() / "out.RUN";
    writeFileBytes(output, Bytes{'k', 'e', 'e', 'p'});

    const CliRun run = runTool({"create", "-o", utf8Path(output), "-p", std::string(41, 'p')});

    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_EQ(readFileBytes(output), (Bytes{'k', 'e', 'e', 'p'}));
}

// ---- create: file errors and missing placeholders ----

// The written text, then the system's reason (its words differ between systems).
void expectFileErrorWithReason(const std::string& err, const std::string& text) {
    EXPECT_EQ(err.rfind(text + ": ", 0), 0u) << err;
    EXPECT_GT(err.size(), text.size() + 3) << "a reason follows: " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}

TEST(Create, FileThatCannotBeCreatedIsAFileError) {
    const TempDir folder;
    for (const auto& output : {folder.path() / "missing" / "out.RUN", folder.path()}) {
        SCOPED_TRACE(utf8Path(output));
        const CliRun run = runTool({"create", "-o", utf8Path(output)});
        EXPECT_EQ(run.exitCode, kExitFileError);
        EXPECT_EQ(run.out, "");
        expectFileErrorWithReason(run.err,
                                  "xolrc-cli: Cannot create file " + shownName(utf8Path(output)));
    }
}

TEST(Create, TemplateWithoutPlaceholderEndsWithItsMessage) {
    Bytes withoutCmdLine = Bytes(runTemplate().begin(), runTemplate().end());
    withoutCmdLine[layout::kCmdLinePlaceholderOffset + 40] = 'x';  // two runs of 40 "C"
    const struct {
        Bytes createTemplate;
        const char* message;
    } cases[] = {
        {Bytes(layout::kTemplateSize, 0), kProgramNotFoundMessage},
        {withoutCmdLine, kCmdLineNotFoundMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const TempDir folder;
        const auto output = folder.path() / "out.RUN";
        const CliRun run = runTool({"create", "-o", utf8Path(output), "-p", "a"}, c.createTemplate);
        EXPECT_EQ(run.exitCode, kExitPlaceholderNotFound);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(c.message) + "\n");
        EXPECT_EQ(readFileBytes(output), c.createTemplate);  // the unchanged copy stays
    }
}

// ---- show ----

struct RoundTripCase {
    const char* name;
    std::string program;
    std::string cmdLine;
    std::string shown;
};

class ShowAfterCreate : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ShowAfterCreate, PrintsTheTextsGiven) {
    const RoundTripCase& c = GetParam();
    const TempDir folder;
    const std::string output = utf8Path(folder.path() / "café €.RUN");
    ASSERT_EQ(runTool({"create", "-o", output, "-p", c.program, "-c", c.cmdLine}).exitCode,
              kExitSuccess);

    const CliRun run = runTool({"show", output});

    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.out, c.shown);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowAfterCreate,
    ::testing::Values(RoundTripCase{"Empty", "", "", "program: \ncmdline: \n"},
                      RoundTripCase{"Ascii", "notepad.exe", "C:\\a b.txt",
                                    "program: notepad.exe\ncmdline: C:\\a b.txt\n"},
                      RoundTripCase{"BackslashBeforeAnEscapeOrX", "\\\\srv\\x41", "a\\",
                                    "program: \\\\\\srv\\\\x41\ncmdline: a\\\n"},
                      RoundTripCase{"NonAscii", "é", "€ 5", "program: é\ncmdline: € 5\n"},
                      RoundTripCase{"LeadingSpacesKept", "  x", " -y",
                                    "program:   x\ncmdline:  -y\n"},
                      RoundTripCase{"FullWidth", std::string(40, 'p'), repeated("€", 80),
                                    "program: " + std::string(40, 'p') +
                                        "\ncmdline: " + repeated("€", 80) + "\n"}),
    xolrc::test::RowName());

TEST(Show, WritesControlBytesAsEscapes) {
    const TempDir folder;
    const auto file = folder.path() / "control.RUN";
    writeFileBytes(file, filledRunProgram(runTemplate(), "a\nb\x81", "\x7F"));

    const CliRun run = runTool({"show", utf8Path(file)});

    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.out, "program: a\\x0Ab\\x81\ncmdline: \\x7F\n");
}

struct NotARunProgramCase {
    const char* name;
    std::function<void(Bytes&)> change;  // applied to a freshly created run program
    const char* errorMentions;
};

class ShowRefuses : public ::testing::TestWithParam<NotARunProgramCase> {};

TEST_P(ShowRefuses, AFileThatIsNoRunProgram) {
    const NotARunProgramCase& c = GetParam();
    const TempDir folder;
    const auto file = folder.path() / "other.RUN";
    Bytes bytes = filledRunProgram(runTemplate(), "notepad.exe", "x");
    c.change(bytes);
    writeFileBytes(file, bytes);

    const CliRun run = runTool({"show", utf8Path(file)});

    EXPECT_EQ(run.exitCode, kExitNotARunProgram);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "xolrc-cli: " + shownName(utf8Path(file)) + " is not a run program (" +
                           c.errorMentions + ")\n");
}

Bytes::value_type flipped(Bytes::value_type byte) {
    return static_cast<Bytes::value_type>(~byte);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowRefuses,
    ::testing::Values(
        NotARunProgramCase{"Empty", [](Bytes& b) { b.clear(); }, "it is 0 bytes long, not 3773"},
        NotARunProgramCase{"OneByteShort", [](Bytes& b) { b.pop_back(); },
                           "it is 3772 bytes long, not 3773"},
        NotARunProgramCase{"OneByteLonger", [](Bytes& b) { b.push_back(0); },
                           "it is longer than 3773 bytes"},
        NotARunProgramCase{"FirstByte", [](Bytes& b) { b[0] = flipped(b[0]); },
                           "its byte at offset 0 differs from the template"},
        NotARunProgramCase{"ByteBeforeProgram", [](Bytes& b) { b[1820] = flipped(b[1820]); },
                           "its byte at offset 1820 differs from the template"},
        NotARunProgramCase{"ByteBetweenPlaceholders", [](Bytes& b) { b[1861] = flipped(b[1861]); },
                           "its byte at offset 1861 differs from the template"},
        NotARunProgramCase{"ByteAfterCmdLine", [](Bytes& b) { b[1945] = flipped(b[1945]); },
                           "its byte at offset 1945 differs from the template"},
        NotARunProgramCase{"LastByte", [](Bytes& b) { b.back() = flipped(b.back()); },
                           "its byte at offset 3772 differs from the template"}),
    xolrc::test::RowName());

TEST(Show, FileThatCannotBeReadIsAFileError) {
    const TempDir folder;
    for (const auto& file : {folder.path() / "missing.RUN", folder.path()}) {
        SCOPED_TRACE(utf8Path(file));
        const CliRun run = runTool({"show", utf8Path(file)});
        EXPECT_EQ(run.exitCode, kExitFileError);
        EXPECT_EQ(run.out, "");
        expectFileErrorWithReason(run.err,
                                  "xolrc-cli: Cannot open file " + shownName(utf8Path(file)));
    }
}

// show's reader under every fault its file calls can meet, failing or short, once and from
// then on: it reads the texts back, or says the file cannot be read (or, when reads keep
// ending early, that it is shorter than a run program), and leaves no file open.
TEST(Show, EveryFaultyFileCallEndsInAnAnswerAndNoOpenFile) {
    const TempDir folder;
    const std::string file = utf8Path(folder.path() / "swept.RUN");
    writeFileBytes(file, filledRunProgram(runTemplate(), "notepad.exe", "/x"));
    for (const auto mode : {xolrc::test::FaultMode::once, xolrc::test::FaultMode::fromThenOn}) {
        for (const auto kind : {xolrc::test::FaultKind::fail, xolrc::test::FaultKind::shorten}) {
            bool passedWithoutFault = false;
            for (std::size_t n = 1; n < 40 && !passedWithoutFault; ++n) {
                SCOPED_TRACE("call " + std::to_string(n));
                xolrc::test::FaultInjectingFileSystem fileSystem(platformFileSystem());
                fileSystem.failCall(n, mode, kind);
                const ReadResult result = readRunProgram(file, fileSystem);
                EXPECT_EQ(fileSystem.openHandles(), 0);
                passedWithoutFault = !fileSystem.firstFault().has_value();
                switch (result.status) {
                    case ReadStatus::ok:
                        EXPECT_EQ(result.storedProgram, "notepad.exe" + std::string(29, ' '));
                        EXPECT_EQ(result.storedCmdLine, "/x" + std::string(78, ' '));
                        break;
                    case ReadStatus::cannotRead:
                        EXPECT_TRUE(result.problem == "Cannot open file " + file ||
                                    result.problem == "Stream read error")
                            << result.problem;
                        break;
                    case ReadStatus::notARunProgram:
                        EXPECT_NE(result.problem.find("bytes long, not 3773"), std::string::npos)
                            << result.problem;
                        EXPECT_EQ(mode, xolrc::test::FaultMode::fromThenOn);
                        EXPECT_EQ(kind, xolrc::test::FaultKind::shorten);
                        break;
                }
                const auto fault = fileSystem.firstFault();
                if (fault && kind == xolrc::test::FaultKind::fail &&
                    fault->call != xolrc::test::FileCall::close) {
                    EXPECT_NE(result.status, ReadStatus::ok) << "a failed call gives no texts";
                }
            }
            EXPECT_TRUE(passedWithoutFault);
        }
    }
}

// A run stopped between its steps leaves the bare template, or the command line filled in
// and the program placeholder still full of "P". show prints what is there (a user could
// have typed 40 "P") and says on stderr which placeholder still holds its letters.
TEST(Show, PlaceholderThatStillHoldsItsLettersIsNoted) {
    const std::string programLetters(40, 'P');
    const std::string cmdLineLetters(80, 'C');
    const std::string notePrefix = "xolrc-cli: note: the ";
    const struct {
        const char* name;
        std::string program;
        std::string cmdLine;
        std::vector<std::string> notedPlaceholders;
    } cases[] = {
        {"bare template", programLetters, cmdLineLetters, {"command-line", "program"}},
        {"command line filled in only", programLetters, "/x", {"program"}},
        {"typed like the placeholder", programLetters, cmdLineLetters.substr(1), {"program"}},
        {"filled", "PPP", std::string(79, 'C'), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir folder;
        const auto file = folder.path() / "stopped.RUN";
        writeFileBytes(file, filledRunProgram(runTemplate(), c.program, c.cmdLine));

        const CliRun run = runTool({"show", utf8Path(file)});

        EXPECT_EQ(run.exitCode, kExitSuccess);
        EXPECT_EQ(run.out, "program: " + c.program + "\ncmdline: " + c.cmdLine + "\n");
        std::string expectedErr;
        for (const std::string& placeholder : c.notedPlaceholders) {
            const bool program = placeholder == "program";
            expectedErr += notePrefix + placeholder + " placeholder of " +
                           shownName(utf8Path(file)) + " still holds its " +
                           (program ? "40 letters \"P\"" : "80 letters \"C\"") +
                           "; the run that wrote the file may have been stopped before it "
                           "filled it in\n";
        }
        EXPECT_EQ(run.err, expectedErr);
    }
}

// Names and arguments from outside reach the terminal escaped, never as control bytes.
TEST(CommandLine, ControlCharactersInNamesAndArgumentsAreEscaped) {
    const TempDir folder;
    const std::string name = utf8Path(folder.path() / "missing") + "/\x1B]0;owned\x07\xC2\x9B.RUN";
    const std::string shown =
        shownName(utf8Path(folder.path() / "missing")) + "/\\x1B]0;owned\\x07\\xC2\\x9B.RUN";
    const CliRun create = runTool({"create", "-o", name});
    EXPECT_EQ(create.exitCode, kExitFileError);
    EXPECT_EQ(create.err.rfind("xolrc-cli: Cannot create file " + shown + ": ", 0), 0u)
        << create.err;
    const CliRun show = runTool({"show", name});
    EXPECT_EQ(show.err.rfind("xolrc-cli: Cannot open file " + shown + ": ", 0), 0u) << show.err;
    const CliRun stray = runTool({"create", "-o", "x", "\x1B[2J"});
    EXPECT_EQ(stray.exitCode, kExitUsage);
    for (const CliRun& run : {create, show, stray}) {
        EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\x07'), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("\xC2\x9B"), std::string::npos) << run.err;
    }
}

// A name holding a direction mark, a byte order mark or a lone combining mark is shown
// escaped, so that the terminal shows it in its order and with every character visible.
TEST(CommandLine, DirectionMarksAndLoneCombiningMarksInNamesAreEscaped) {
    const TempDir folder;
    const std::string start = utf8Path(folder.path() / "missing") + "/";
    const std::string name = start + "\xE2\x80\xAEnur.exe\xEF\xBB\xBF\xCC\x81\\x0A";
    const CliRun show = runTool({"show", name});
    EXPECT_EQ(show.exitCode, 2);
    EXPECT_EQ(show.err.rfind("xolrc-cli: Cannot open file " + shownName(start) +
                                 "\\xE2\\x80\\xAEnur.exe\\xEF\\xBB\\xBF\\xCC\\x81\\\\x0A: ",
                             0),
              0u)
        << show.err;
}

// An argument of any length is echoed in a message at most 200 bytes long, its start and
// end kept; the message stays one line.
TEST(CommandLine, MessagesShortenLongArguments) {
    const TempDir folder;
    const std::string longName =
        utf8Path(folder.path() / "missing") + "/" + std::string(5000, 'n') + ".RUN";
    const std::string longOption = "--" + std::string(5000, 'o');
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        std::string kept;  // the end of the argument, which the message keeps
    } cases[] = {
        {"FileName", {"create", "-o", longName}, 2, std::string(50, 'n') + ".RUN: "},
        {"FileNameAfterEquals",
         {"create", "--output=" + longName},
         2,
         std::string(50, 'n') + ".RUN: "},
        {"UnknownOption", {"create", "-o", "x", longOption}, 64, std::string(50, 'o')},
        // Two-byte letters on both sides of the cut, after a start of either length: each
        // cut falls between characters.
        {"CutBetweenCharacters",
         {"show", utf8Path(folder.path() / "missing") + "/" + repeated("é", 3000)},
         2,
         repeated("é", 40) + ": "},
        {"CutBetweenCharactersOneByteLater",
         {"show", utf8Path(folder.path() / "missing") + "/a" + repeated("é", 3000) + "b"},
         2,
         repeated("é", 40) + "b: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        const std::string firstLine = run.err.substr(0, run.err.find('\n'));
        EXPECT_LT(firstLine.size(), 400u) << firstLine;
        EXPECT_NE(firstLine.find("..."), std::string::npos) << firstLine;
        EXPECT_NE(firstLine.find(c.kept), std::string::npos) << firstLine;
        for (const char* halfOfE : {"\\xC3", "\\xA9"}) {
            EXPECT_EQ(firstLine.find(halfOfE), std::string::npos) << "a cut character";
        }
    }
}

// ---- the command line as a whole ----

TEST(CommandLine, VersionAndHelpPrintAndSucceed) {
    const CliRun version = runTool({"--version"});
    EXPECT_EQ(version.exitCode, kExitSuccess);
    EXPECT_EQ(version.out, "xolrc-cli 1.0.0.0\n");

    const CliRun help = runTool({"--help"});
    EXPECT_EQ(help.exitCode, kExitSuccess);
    EXPECT_NE(help.out.find("create"), std::string::npos);
    EXPECT_NE(help.out.find("show"), std::string::npos);

    const CliRun showHelp = runTool({"show", "--help"});
    EXPECT_EQ(showHelp.exitCode, kExitSuccess);
    EXPECT_NE(showHelp.out.find("program: <program name>"), std::string::npos);
}

// Every help keeps within 80 columns and names every exit code the tool has.
TEST(CommandLine, HelpKeepsTo80ColumnsAndListsEveryExitCode) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"create", "--help"}, {"show", "--help"}}) {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        const CliRun help = runTool(arguments);
        ASSERT_EQ(help.exitCode, kExitSuccess);
        std::istringstream lines(help.out);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 80u) << line;
        }
        for (const int code : {kExitSuccess, kExitPlaceholderNotFound, kExitNotARunProgram,
                               kExitFileError, kExitUsage, kExitInternalError, kExitOutputError}) {
            const std::string entry = "\n  " + std::to_string(code) + " ";
            EXPECT_NE(help.out.find(entry), std::string::npos) << "exit code " << code;
        }
    }
}

// Every usage error is one sentence of the tool's own, naming what the user wrote, with a
// pointer to the help, and exit 64; nothing is written.
TEST(CommandLine, UsageErrorsAreTheToolsOwnSentences) {
    const TempDir folder;
    const std::string output = utf8Path(folder.path() / "out.RUN");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string sentence;
    } cases[] = {
        {"UnknownOptionAsWritten",
         {"create", "--progrm", "a", "-o", output},
         "create: unknown option --progrm"},
        {"UnknownShortOption", {"show", "-x", output}, "show: unknown option -x"},
        {"UnknownToolOption", {"--bogus=1"}, "unknown option --bogus"},
        {"StrayArgument",
         {"create", "-o", output, "stray"},
         "create: unexpected argument \"stray\""},
        {"UnknownCommand", {"frobnicate"}, "unknown command \"frobnicate\""},
        {"EmptyCommand", {""}, "unknown command \"\""},
        {"CommandAfterDoubleDash", {"--", "create"}, "unexpected argument \"create\" after --"},
        {"OptionTwiceBySpelling",
         {"create", "-o", output, "--output=x"},
         "create: --output given twice (once as -o)"},
        {"OptionTwice", {"create", "-o", output, "-o", "x"}, "create: -o given twice"},
        {"ValueMissing", {"create", "-o", output, "-p"}, "create: -p needs a value"},
        {"FlagWithAValue", {"show", "--json=true", output}, "show: --json takes no value"},
        {"NoFileToShow", {"show", "--json"}, "show: FILE is required (- for standard input)"},
        {"EmptyFileName", {"show", output, ""}, "show: a file name is empty"},
        {"NoOutput", {"create", "-p", "a"}, "create: --output or --batch is required"},
        {"BatchWithOutput",
         {"create", "--batch", "m.tsv", "-o", output},
         "create: --batch takes its texts and files from the manifest, not from --program, "
         "--cmdline or --output"},
        // No "/" options on any system: a slash starts a path or a text.
        {"SlashIsNoOption", {"create", "/o", output}, "create: unexpected argument \"/o\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "xolrc-cli: " + c.sentence + "\nRun 'xolrc-cli --help' for more information.\n");
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

// A path that starts with "/" is a path; "/?" asks for the help on Windows only (on POSIX
// it is a file name).
TEST(CommandLine, SlashStartsAPath) {
    const TempDir folder;
    const std::string output = utf8Path(folder.path() / "out.RUN");
    ASSERT_EQ(runTool({"create", "-p", "/x", "-c", "/json", "-o", output}).exitCode, 0);
    const CliRun shown = runTool({"show", output});
    EXPECT_EQ(shown.out, "program: /x\ncmdline: /json\n");
    const CliRun help = runTool({"/?"});
#ifdef _WIN32
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, runTool({"--help"}).out);
    EXPECT_EQ(runTool({"show", "/?"}).out, runTool({"show", "--help"}).out);
#else
    EXPECT_EQ(help.exitCode, 64);
    EXPECT_EQ(runTool({"show", "/?"}).exitCode, 2) << "a file of that name";
#endif
}

// An empty text after "=" is an empty text, never the next argument.
TEST(CommandLine, EmptyValueAfterEqualsIsAnEmptyText) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;  // "OUT" stands for the output path
        int exitCode;
        std::string shown;  // what show prints afterwards, when the exit code is 0
    } cases[] = {
        {"empty command line before the program",
         {"--cmdline=", "--program=notepad.exe", "-o", "OUT"},
         kExitSuccess,
         "program: notepad.exe\ncmdline: \n"},
        {"empty program before the command line",
         {"--program=", "-c", "/x", "--output=OUT"},
         kExitSuccess,
         "program: \ncmdline: /x\n"},
        {"empty value at the end",
         {"-o", "OUT", "-p", "a", "--cmdline="},
         kExitSuccess,
         "program: a\ncmdline: \n"},
        {"value that ends in equals",
         {"-o", "OUT", "--program=--cmdline="},
         kExitSuccess,
         "program: --cmdline=\ncmdline: \n"},
        {"empty output", {"--output=", "-p", "X"}, kExitUsage, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir folder;
        const std::string output = utf8Path(folder.path() / "out.RUN");
        std::vector<std::string> arguments = {"create"};
        for (const std::string& argument : c.arguments) {
            const std::size_t at = argument.find("OUT");
            arguments.push_back(at == std::string::npos
                                    ? argument
                                    : argument.substr(0, at) + output + argument.substr(at + 3));
        }
        const CliRun run = runTool(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode == kExitSuccess) {
            EXPECT_EQ(runTool({"show", output}).out, c.shown);
        } else {
            EXPECT_NE(run.err.find("--output: the file name is empty"), std::string::npos)
                << run.err;
            EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
        }
    }
}

// A stream that takes nothing, as standard output on a full disk.
class RefusingBuffer final : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Output that cannot be delivered is an error with its own exit code, never a success.
TEST(CommandLine, LostOutputIsAnError) {
    const TempDir folder;
    const std::string file = utf8Path(folder.path() / "shown.RUN");
    ASSERT_EQ(runTool({"create", "-o", file}).exitCode, kExitSuccess);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"show", file}, {"--help"}, {"--version"}}) {
        SCOPED_TRACE(arguments.front());
        const xolrc::test::ArgumentVector argv("xolrc-cli", arguments);
        RefusingBuffer refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        EXPECT_EQ(runCli(argv.count(), argv.values(), out, err), kExitOutputError);
        EXPECT_EQ(err.str().rfind("xolrc-cli: cannot write to standard output", 0), 0u)
            << err.str();
    }
}

TEST(CommandLine, MissingOrUnknownCommandIsAUsageError) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"frobnicate"}, {"show"}, {"create"}}) {
        SCOPED_TRACE(arguments.empty() ? "(none)" : arguments.front());
        const CliRun run = runTool(arguments);
        EXPECT_EQ(run.exitCode, kExitUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
    EXPECT_NE(runTool({}).err.find("Usage"), std::string::npos);  // the help, on stderr
}

// After "--" nothing is an option or a command name: a command named there is a stray
// argument, and what stands after a command's "--" is one of its operands.
TEST(CommandLine, DoubleDashEndsTheOptions) {
    const TempDir folder;
    const std::string output = utf8Path(folder.path() / "out.RUN");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } refused[] = {
        {"CommandAfterDoubleDash", {"--", "create", "-o", output}},
        {"OptionsAfterDoubleDash", {"create", "--", "-o", output}},
        {"OptionAfterOperands", {"create", "-o", output, "--", "-p", "x"}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const CliRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.RUN"));
    }

    // After show's "--", "create" and "-o" are the names of files to show.
    const CliRun commandAsFile = runTool({"show", "--", "create", "-o", output});
    EXPECT_EQ(commandAsFile.exitCode, 2);
    EXPECT_NE(commandAsFile.err.find("Cannot open file create: "), std::string::npos);
    EXPECT_NE(commandAsFile.err.find("Cannot open file -o: "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(output));

    ASSERT_EQ(runTool({"create", "-p", "notepad.exe", "-o", output}).exitCode, 0);
    const CliRun shown = runTool({"show", "--", output});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.out, "program: notepad.exe\ncmdline: \n");
    // The usage line stays the documented one.
    EXPECT_NE(runTool({"--help"}).out.find("Usage: xolrc-cli [OPTIONS] [SUBCOMMAND]\n"),
              std::string::npos);
}

}  // namespace
}  // namespace xolrc::cli::test
