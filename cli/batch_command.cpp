// create --batch: the manifest read once, every line checked, then the run programs written
// in order from the same copy.
#include "batch_command.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "create_command.h"
#include "exit_codes.h"
#include "manifest_copy.h"
#include "manifest_lines.h"
#include "output_identities.h"
#include "run_generator.h"
#include "terminal_text.h"

#ifdef _WIN32
#include "code_page.h"
#include "utf8.h"
#endif

namespace xolrc::cli {
namespace {

constexpr const char* kStandardInput = "-";
// A batch this long shows its progress on a terminal.
constexpr std::size_t kProgressFrom = 100;

// One line taken apart: OUTPUT as the bytes the system takes, the texts as a run program
// stores them.
struct ManifestEntry {
    std::string output;
    std::string program;
    std::string cmdLine;
};

// Nothing to do with the line: blank, or a comment.
bool isSkipped(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string::npos || line.front() == '#';
}

// OUTPUT as messages name it: its bytes, each exact character of the terminal's set as it
// is and every other byte escaped, never a conversion of it; cut to a readable length.
std::string namedOutput(const std::string& output, const Messages& messages) {
    return "OUTPUT " + shortenedForMessage(messages.displayed(output), kEchoedArgumentLimit);
}

#ifdef _WIN32
// Why the name is no UTF-8 (the byte and its offset), or empty.
std::string whyNotUtf8(std::string_view name) {
    try {
        for (std::size_t offset = 0; offset < name.size();) {
            decodeUtf8(name, offset);
        }
    } catch (const TextConversionError& error) {
        return error.what();
    }
    return {};
}
#endif

// A text of the line as stored: read in the manifest's character set (UTF-8 without one),
// exactly or not at all, as a text on the command line is.
std::optional<std::string> entryText(const std::string& label, std::string_view field,
                                     std::size_t width, const TerminalCharset* charset,
                                     std::string& reason) {
    std::optional<std::string> utf8(field);
    if (charset != nullptr) {
        utf8 = charset->decoded(field);
        if (!utf8) {
            reason = label + ": " + charset->refusal(field);
            return std::nullopt;
        }
    }
    return runProgramText(label, *utf8, width, reason);
}

// The entry, or the reason the line is refused. The line is split on its bytes; OUTPUT
// stays the bytes written, as a name on the command line does (on Windows, where names
// are Unicode, they are UTF-8 as the whole manifest is).
std::optional<ManifestEntry> parsedEntry(std::string_view line, const TerminalCharset* charset,
                                         const Messages& messages, std::string& reason) {
    const std::vector<std::string_view> fields = manifestFields(line);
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
    if (entry.output.find('\0') != std::string::npos) {
        // The system would take the name only up to it.
        reason = "OUTPUT holds a zero byte";
        return std::nullopt;
    }
#ifdef _WIN32
    // Names are Unicode here: one that is no UTF-8 reaches no file, and is refused as an
    // invalid text is, not later by the writing.
    if (const std::string invalid = whyNotUtf8(entry.output); !invalid.empty()) {
        reason = namedOutput(entry.output, messages) + ": " + invalid;
        return std::nullopt;
    }
#endif
    const char last = entry.output.back();
    const std::string name = std::filesystem::path(entry.output).filename().string();
    if (last == '/' || (last == '\\' && std::filesystem::path::preferred_separator == '\\') ||
        name == "." || name == "..") {
        reason = namedOutput(entry.output, messages) + " names a folder";
        return std::nullopt;
    }
    const std::optional<std::string> program =
        entryText("PROGRAM", fields[1], kProgramWidth, charset, reason);
    if (!program) {
        return std::nullopt;
    }
    const std::optional<std::string> cmdLine =
        entryText("CMDLINE", fields[2], kCmdLineWidth, charset, reason);
    if (!cmdLine) {
        return std::nullopt;
    }
    entry.program = *program;
    entry.cmdLine = *cmdLine;
    return entry;
}

std::string lineLabel(std::size_t number) {
    return "line " + std::to_string(number);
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

// The refusal of an output that the check can already tell would fail, or empty.
std::string refusedOutput(const NameLookup& lookup, const std::string& output,
                          const std::optional<FileIdentity>& manifestFile,
                          const Messages& messages) {
    const std::string shown = namedOutput(output, messages);
    switch (lookup.kind) {
        case NameLookup::Kind::folder:
            return shown + " names a folder";
        case NameLookup::Kind::otherKind:
            return shown + " is not a regular file (a device, FIFO or socket)";
        case NameLookup::Kind::unencodable:
            return shown + ": " + lookup.problem;
        case NameLookup::Kind::regularFile:
            if (manifestFile && lookup.identity == *manifestFile) {
                return shown + " is the manifest itself";
            }
            return {};
        case NameLookup::Kind::missing:
        case NameLookup::Kind::unknown:
            return {};
    }
    return {};
}

// The file system the writing goes through, noting which file each line's first step made,
// so that one file two lines reached (a name another program changed after the check) is
// told, and counted once.
class NotingFileSystem final : public FileSystem {
public:
    explicit NotingFileSystem(FileSystem& inner) : inner_(inner) {}

    OpenedFile createOrReplace(const std::string& path) override {
        OpenedFile opened = inner_.createOrReplace(path);
        if (opened.file) {
            created_ = opened.file->identity();
        }
        return opened;
    }
    OpenedFile openExisting(const std::string& path) override { return inner_.openExisting(path); }
    OpenedFile openForReading(const std::string& path) override {
        return inner_.openForReading(path);
    }
    NameLookup lookUp(const std::string& path) override { return inner_.lookUp(path); }
    bool namesFoldCase(const std::string& path) override { return inner_.namesFoldCase(path); }

    std::optional<FileIdentity> takeCreated() { return std::exchange(created_, std::nullopt); }

private:
    FileSystem& inner_;
    std::optional<FileIdentity> created_;
};

struct IdentityHash {
    std::size_t operator()(const FileIdentity& identity) const {
        return std::hash<std::uint64_t>()(identity.index * 0x9E3779B97F4A7C15ull ^ identity.volume);
    }
};

struct CheckResult {
    std::size_t entries = 0;
    std::size_t refused = 0;
};

// Every line checked and each refused one named, in line order; then every later line that
// names an earlier one's file.
CheckResult checkEveryLine(std::string_view manifest, const std::optional<FileIdentity>& source,
                           const TerminalCharset* charset, FileSystem& fileSystem,
                           const Messages& messages) {
    CheckResult result;
    OutputIdentities outputs;
    // Whether each folder new names are made in finds names in any letter case, asked once
    // a folder.
    std::unordered_map<FileIdentity, bool, IdentityHash> folding;
    FolderSeen lastFolder;  // lines in one folder look at it once
    ManifestLines lines(manifest, kLongestManifestLine, charset == nullptr);
    std::string reason;
    std::string_view line;
    for (ManifestLines::Next next; (next = lines.next(line)) != ManifestLines::Next::end;) {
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
        const std::optional<ManifestEntry> entry = parsedEntry(line, charset, messages, reason);
        if (!entry) {
            messages.error(lineLabel(number) + ": " + reason);
            ++result.refused;
            continue;
        }
        ++result.entries;
        const NameLookup lookup = fileSystem.lookUpInTurn(entry->output, lastFolder);
        const std::string refusal = refusedOutput(lookup, entry->output, source, messages);
        if (!refusal.empty()) {
            messages.error(lineLabel(number) + ": " + refusal);
            ++result.refused;
            continue;
        }
        bool foldsCase = false;
        if (lookup.kind == NameLookup::Kind::missing) {
            const auto [folder, first] = folding.try_emplace(lookup.identity, false);
            if (first) {
                folder->second = fileSystem.namesFoldCase(entry->output);
            }
            foldsCase = folder->second;
        }
        outputs.add(lookup, entry->output, number, foldsCase);
    }
    // Each repeating line's output again, for its message, in one more pass over the copy.
    const std::vector<std::pair<std::size_t, std::size_t>> repeats = outputs.repeats();
    auto repeat = repeats.begin();
    ManifestLines again(manifest, kLongestManifestLine, charset == nullptr);
    while (repeat != repeats.end() && again.next(line) != ManifestLines::Next::end) {
        if (again.lineNumber() != repeat->first) {
            continue;
        }
        const std::optional<ManifestEntry> entry = parsedEntry(line, charset, messages, reason);
        messages.error(lineLabel(repeat->first) + ": " +
                       namedOutput(entry ? entry->output : std::string(), messages) +
                       " is also the output of " + lineLabel(repeat->second));
        ++result.refused;
        ++repeat;
    }
    return result;
}

}  // namespace

int runBatch(const BatchRequest& request, std::span<const std::uint8_t> createTemplate,
             FileSystem& fileSystem, std::istream* in, std::ostream& out,
             const Messages& messages) {
    std::string problem;
    const std::optional<ManifestCopy> manifest =
        readManifest(request.manifest, fileSystem, in, problem);
    if (!manifest) {
        messages.error(problem);
        return kExitFileError;
    }
    const TerminalCharset* const charset =
        request.manifest == kStandardInput ? request.standardInputCharset : nullptr;
    const CheckResult checked =
        checkEveryLine(manifest->bytes, manifest->source, charset, fileSystem, messages);
    if (checked.refused > 0) {
        messages.error(std::to_string(checked.refused) +
                       (checked.refused == 1 ? " line" : " lines") +
                       " refused; no run program written");
        return kExitUsage;
    }

    Progress progress(request.showProgress, checked.entries, messages.stream());
    NotingFileSystem noting(fileSystem);
    std::unordered_map<FileIdentity, std::size_t, IdentityHash> writtenBy;  // the file, its line
    int worst = kExitSuccess;
    std::size_t written = 0;
    std::size_t attempted = 0;
    std::string reason;
    std::string_view line;
    ManifestLines lines(manifest->bytes, kLongestManifestLine, charset == nullptr);
    while (lines.next(line) != ManifestLines::Next::end) {
        if (isSkipped(line)) {
            continue;
        }
        const std::string label = lineLabel(lines.lineNumber());
        // The same bytes as in the check, so the same entry.
        const std::optional<ManifestEntry> entry = parsedEntry(line, charset, messages, reason);
        if (!entry) {
            progress.clear();
            // Cannot be: the check passed these very bytes.
            messages.error(lineLabel(lines.lineNumber()) + ": " + reason);
            return kExitInternalError;
        }
        ++attempted;
        try {
            const Outcome outcome = createRunProgram(
                entry->output, entry->program, entry->cmdLine, createTemplate,
                [&](const std::string& message) {
                    progress.clear();
                    messages.stream() << message << '\n' << std::flush;
                },
                noting);
            if (outcome != Outcome::done) {
                // Every line would meet the same template.
                messages.error(label + ": the template lacks a placeholder; the batch stops");
                worst = std::max(worst, kExitPlaceholderNotFound);
                break;
            }
            ++written;
            if (const std::optional<FileIdentity> file = noting.takeCreated()) {
                const auto [earlier, first] = writtenBy.try_emplace(*file, lines.lineNumber());
                if (!first) {
                    progress.clear();
                    messages.error(label + ": " + namedOutput(entry->output, messages) +
                                   " reached the file line " + std::to_string(earlier->second) +
                                   " wrote, whose run program is lost: a name changed after "
                                   "the check");
                    earlier->second = lines.lineNumber();
                    --written;
                    worst = std::max(worst, kExitFileError);
                }
            }
        } catch (const FileError& error) {
            progress.clear();
            // The file's name as every message names an OUTPUT.
            messages.error(
                label + ": " +
                withTextsReplaced(
                    withSystemReason(error.what(), error.systemReason()), entry->output,
                    shortenedForMessage(messages.displayed(entry->output), kEchoedArgumentLimit)));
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
