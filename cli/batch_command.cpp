// create --batch: check every line, then write the run programs in order.
#include "batch_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <process.h>
#endif

#include "create_command.h"
#include "exit_codes.h"
#include "manifest_lines.h"
#include "run_generator.h"
#include "terminal_text.h"

namespace xolrc::cli {
namespace {

constexpr const char* kStandardInput = "-";
// A batch this long shows its progress on a terminal.
constexpr std::size_t kProgressFrom = 100;

struct CFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using CFile = std::unique_ptr<std::FILE, CFileCloser>;

// A file of the system's temporary folder, gone when it is closed. The C library's
// tmpfile() on Windows makes it in the root of the current drive, which most users may
// not write, so Windows names one in the user's temporary folder instead.
CFile temporaryFile() {
#ifdef _WIN32
    std::error_code noFolder;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(noFolder);
    if (noFolder) {
        return nullptr;
    }
    const std::filesystem::path path =
        folder / ("xolrc-cli-" + std::to_string(::_getpid()) + "-batch.tmp");
    // T: kept in memory while it can be; D: deleted when closed.
    return CFile(::_wfopen(path.c_str(), L"w+bTD"));
#else
    return CFile(std::tmpfile());
#endif
}

// One line taken apart; the texts as a run program stores them.
struct ManifestEntry {
    std::string output;
    std::string program;
    std::string cmdLine;
};

// Nothing to do with the line: blank, or a comment.
bool isSkipped(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos || line.front() == '#';
}

std::optional<ManifestEntry> parsedUtf8Entry(const std::string& line, std::string& reason);

// The entry, or the reason the line is refused; a line in another character set than
// UTF-8 is taken into UTF-8 first.
std::optional<ManifestEntry> parsedEntry(const std::string& line, const TerminalCharset* charset,
                                         std::string& reason) {
    if (charset == nullptr) {
        return parsedUtf8Entry(line, reason);
    }
    const std::optional<std::string> utf8 = charset->decoded(line);
    if (!utf8) {
        reason = "it is not valid in the locale's character set";
        return std::nullopt;
    }
    return parsedUtf8Entry(*utf8, reason);
}

std::optional<ManifestEntry> parsedUtf8Entry(const std::string& line, std::string& reason) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            break;
        }
        start = tab + 1;
    }
    if (fields.size() != 3) {
        reason = "it has " + std::to_string(fields.size()) +
                 (fields.size() == 1 ? " field" : " fields") +
                 "; a line is OUTPUT<TAB>PROGRAM<TAB>CMDLINE";
        return std::nullopt;
    }
    ManifestEntry entry;
    entry.output = fields[0];
    if (entry.output.empty()) {
        reason = "OUTPUT is empty";
        return std::nullopt;
    }
    if (entry.output == "-") {
        reason = "OUTPUT is \"-\"; a batch writes files, not standard output";
        return std::nullopt;
    }
    const char last = entry.output.back();
    const std::string name = std::filesystem::path(entry.output).filename().string();
    if (last == '/' || (last == '\\' && std::filesystem::path::preferred_separator == '\\') ||
        name == "." || name == "..") {
        reason =
            "OUTPUT " + shortenedForMessage(entry.output, kEchoedArgumentLimit) + " names a folder";
        return std::nullopt;
    }
    const std::optional<std::string> program =
        runProgramText("PROGRAM", fields[1], kProgramWidth, reason);
    if (!program) {
        return std::nullopt;
    }
    const std::optional<std::string> cmdLine =
        runProgramText("CMDLINE", fields[2], kCmdLineWidth, reason);
    if (!cmdLine) {
        return std::nullopt;
    }
    entry.program = *program;
    entry.cmdLine = *cmdLine;
    return entry;
}

// The same file however the line spells it: "a.RUN", "./a.RUN" and "/here/a.RUN" are one
// (on Windows in any letter case).
std::string outputKey(const std::string& output) {
    std::error_code ignored;
    std::filesystem::path path(std::u8string(output.begin(), output.end()));
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    std::string key = (absolute.empty() ? path : absolute).lexically_normal().generic_string();
#ifdef _WIN32
    std::transform(key.begin(), key.end(), key.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
#endif
    return key;
}

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ull;
    }
    return hash;
}

// Where the manifest's bytes come from, once to check and again to write: a file, held
// for reading meanwhile; or standard input, kept in a temporary file as it is read.
class ManifestSource {
public:
    ManifestSource(const std::string& manifest, FileSystem& fileSystem, std::istream* in)
        : fromStandardInput_(manifest == kStandardInput), in_(in) {
        if (fromStandardInput_) {
            spool_ = temporaryFile();
            if (!spool_) {
                problem_ = "Cannot create a temporary file for standard input";
            }
            return;
        }
        OpenedFile opened = fileSystem.openForReading(manifest);
        if (!opened.file) {
            problem_ = withSystemReason(cannotOpenFileMessage(manifest), opened.problem);
            return;
        }
        file_ = std::move(opened.file);
    }

    const std::string& problem() const { return problem_; }

    // The first reading; standard input is copied to the temporary file as it goes.
    ManifestLines::Read firstReading() {
        if (!fromStandardInput_) {
            return againReading();
        }
        return [this](std::span<char> buffer) -> std::optional<std::size_t> {
            if (in_ == nullptr) {
                return 0;
            }
            in_->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            if (in_->bad()) {
                return std::nullopt;
            }
            const auto count = static_cast<std::size_t>(in_->gcount());
            if (std::fwrite(buffer.data(), 1, count, spool_.get()) != count) {
                return std::nullopt;
            }
            return count;
        };
    }

    // Each later reading, from the start.
    ManifestLines::Read againReading() {
        if (fromStandardInput_) {
            std::fflush(spool_.get());
            std::rewind(spool_.get());
            return [this](std::span<char> buffer) -> std::optional<std::size_t> {
                const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), spool_.get());
                if (count == 0 && std::ferror(spool_.get()) != 0) {
                    return std::nullopt;
                }
                return count;
            };
        }
        file_->seek(0);
        return [this](std::span<char> buffer) -> std::optional<std::size_t> {
            return file_->read(
                std::span(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size()));
        };
    }

    std::string readProblem() const {
        return withSystemReason(kStreamReadError, file_ ? file_->lastProblem() : std::string());
    }

private:
    bool fromStandardInput_;
    std::istream* in_;
    std::unique_ptr<File> file_;
    CFile spool_;
    std::string problem_;
};

std::string lineLabel(std::size_t number) {
    return "line " + std::to_string(number);
}

// The outputs seen so far, as a Bloom filter of fixed size: a line whose output may have
// been seen is a candidate, confirmed or cleared by reading the lines again. The bits are
// allocated untouched (calloc), so no manifest costs more than the filter.
class SeenOutputs {
public:
    SeenOutputs()
        : bits_(static_cast<std::uint64_t*>(std::calloc(kWords, sizeof(std::uint64_t)))) {}

    // Adds the output's hash; whether it may have been added before.
    bool addMaybeSeen(std::uint64_t hash) {
        if (!bits_) {
            return true;  // no memory for the filter: every line is a candidate
        }
        bool seen = true;
        // Three bit positions from the one 64-bit hash (double hashing).
        const std::uint64_t step = (hash >> 32) | 1;
        std::uint64_t position = hash;
        for (int i = 0; i < 3; ++i, position += step) {
            const std::uint64_t bit = position % (kWords * 64);
            std::uint64_t& word = bits_.get()[bit / 64];
            const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
            seen = seen && (word & mask) != 0;
            word |= mask;
        }
        return seen;
    }

private:
    struct Free {
        void operator()(std::uint64_t* words) const { std::free(words); }
    };
    static constexpr std::size_t kWords = std::size_t{512} * 1024;  // 4 MiB, 32 Mibit
    std::unique_ptr<std::uint64_t, Free> bits_;
};

struct CheckResult {
    std::size_t entries = 0;
    std::size_t refused = 0;
    bool readFailed = false;
};

// Every line checked; each refused one named. Two lines naming one output are found from
// their outputs' hashes, then confirmed by reading those lines again.
CheckResult checkEveryLine(ManifestSource& source, ManifestLines& lines,
                           const TerminalCharset* charset, const Messages& messages) {
    CheckResult result;
    SeenOutputs seen;
    std::set<std::uint64_t> candidateHashes;  // outputs a later line may repeat
    std::string line;
    std::string reason;
    for (;;) {
        const ManifestLines::Next next = lines.next(line);
        if (next == ManifestLines::Next::end) {
            break;
        }
        if (next == ManifestLines::Next::error) {
            result.readFailed = true;
            return result;
        }
        const std::size_t number = lines.lineNumber();
        if (next == ManifestLines::Next::tooLong) {
            messages.error(lineLabel(number) + ": it is longer than " +
                           std::to_string(kLongestManifestLine) + " bytes");
            ++result.refused;
            continue;
        }
        if (isSkipped(line)) {
            continue;
        }
        const std::optional<ManifestEntry> entry = parsedEntry(line, charset, reason);
        if (!entry) {
            messages.error(lineLabel(number) + ": " + reason);
            ++result.refused;
            continue;
        }
        ++result.entries;
        const std::uint64_t hash = fnv1a(outputKey(entry->output));
        if (seen.addMaybeSeen(hash)) {
            candidateHashes.insert(hash);
        }
    }
    if (candidateHashes.empty()) {
        return result;
    }
    // Every line whose output hashes like a candidate's, in line order: a later line
    // naming an earlier one's output is refused.
    std::unordered_map<std::string, std::size_t> named;  // output, its first line
    lines.restart(source.againReading());
    for (ManifestLines::Next next; (next = lines.next(line)) != ManifestLines::Next::end;) {
        if (next == ManifestLines::Next::error) {
            result.readFailed = true;
            return result;
        }
        if (next != ManifestLines::Next::line || isSkipped(line)) {
            continue;
        }
        const std::optional<ManifestEntry> entry = parsedEntry(line, charset, reason);
        if (!entry) {
            continue;
        }
        const std::string key = outputKey(entry->output);
        if (candidateHashes.count(fnv1a(key)) == 0) {
            continue;
        }
        const auto earlier = named.find(key);
        if (earlier != named.end()) {
            messages.error(lineLabel(lines.lineNumber()) + ": OUTPUT " +
                           shortenedForMessage(entry->output, kEchoedArgumentLimit) +
                           " is also the output of " + lineLabel(earlier->second));
            ++result.refused;
        } else {
            named.emplace(key, lines.lineNumber());
        }
    }
    return result;
}

class Progress {
public:
    Progress(bool shown, std::size_t total, std::ostream& err)
        : shown_(shown && total >= kProgressFrom), total_(total), err_(err) {}
    void done(std::size_t count) {
        if (shown_ && (count * 100 / total_ != (count - 1) * 100 / total_ || count == total_)) {
            err_ << "\rxolrc-cli: writing " << count << " of " << total_ << std::flush;
        }
    }
    void clear() {
        if (shown_) {
            err_ << '\r' << std::string(40, ' ') << '\r' << std::flush;
        }
    }

private:
    bool shown_;
    std::size_t total_;
    std::ostream& err_;
};

}  // namespace

int runBatch(const BatchRequest& request, std::span<const std::uint8_t> createTemplate,
             FileSystem& fileSystem, std::istream* in, std::ostream& out,
             const Messages& messages) {
    ManifestSource source(request.manifest, fileSystem, in);
    if (!source.problem().empty()) {
        messages.error(source.problem());
        return kExitFileError;
    }
    ManifestLines lines(source.firstReading(), kLongestManifestLine);
    const TerminalCharset* const charset =
        request.manifest == kStandardInput ? request.standardInputCharset : nullptr;
    const CheckResult checked = checkEveryLine(source, lines, charset, messages);
    if (checked.readFailed) {
        messages.error(source.readProblem());
        return kExitFileError;
    }
    if (checked.refused > 0) {
        messages.error(std::to_string(checked.refused) +
                       (checked.refused == 1 ? " line" : " lines") +
                       " refused; no run program written");
        return kExitUsage;
    }

    Progress progress(request.showProgress, checked.entries, messages.stream());
    int worst = kExitSuccess;
    std::size_t written = 0;
    std::size_t attempted = 0;
    std::string line;
    std::string reason;
    lines.restart(source.againReading());
    for (ManifestLines::Next next; (next = lines.next(line)) != ManifestLines::Next::end;) {
        if (next == ManifestLines::Next::error) {
            progress.clear();
            messages.error(source.readProblem());
            worst = kExitFileError;
            break;
        }
        if (next != ManifestLines::Next::line || isSkipped(line)) {
            continue;
        }
        const std::string label = lineLabel(lines.lineNumber());
        const std::optional<ManifestEntry> entry = parsedEntry(line, charset, reason);
        if (!entry || attempted == checked.entries) {
            // Held for reading, the manifest can still change under a program that ignores
            // locks; what was not checked is not written.
            progress.clear();
            messages.error(label + ": the line changed after it was checked; not written");
            worst = std::max(worst, kExitFileError);
            continue;
        }
        ++attempted;
        try {
            const Outcome outcome = createRunProgram(
                entry->output, entry->program, entry->cmdLine, createTemplate,
                [&](const std::string& message) {
                    progress.clear();
                    messages.stream() << message << '\n' << std::flush;
                },
                fileSystem);
            if (outcome != Outcome::done) {
                // Every line would meet the same template.
                messages.error(label + ": the template lacks a placeholder; the batch stops");
                worst = std::max(worst, kExitPlaceholderNotFound);
                break;
            }
            ++written;
        } catch (const FileError& error) {
            progress.clear();
            messages.error(
                label + ": " +
                withArgumentShortened(withSystemReason(error.what(), error.systemReason()),
                                      entry->output));
            worst = std::max(worst, kExitFileError);
        }
        progress.done(attempted);
    }
    progress.clear();
    const std::size_t failed = checked.entries - written;
    out << written << (written == 1 ? " run program" : " run programs") << " written";
    if (failed > 0) {
        out << ", " << failed << " not";
    }
    out << '\n';
    return worst;
}

}  // namespace xolrc::cli
