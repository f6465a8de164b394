// Peak memory of one run program on a fresh file, and on one that another program grows
// between the generator's two steps (while the tool does not hold it) by one byte or to
// 1 GB; and of one read by show's reader of a 3,773-byte file and of a 1 GB one. Each run
// happens in a fresh child process, whose peak resident size the kernel reports. The
// figures must not grow with the file: the 1 GB cases must take what their small twins
// take (the grown file is refused, which costs the error's unwinding once, whatever the
// length). Exits 1 when a 1 GB case needs more than 64 KiB beyond its twin.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "file_error.h"
#include "run_generator.h"
#include "run_program_reader.h"
#include "run_template.h"
#include "temp_dir.h"

namespace {

constexpr std::uintmax_t kGrownSize = std::uintmax_t{1} << 30;

// A file system on which the file grows to 1 GB (a sparse file, so no disk is spent)
// after the template has been written and before it is opened again.
class GrowingFileSystem final : public xolrc::FileSystem {
public:
    explicit GrowingFileSystem(std::uintmax_t extra) : extra_(extra) {}
    xolrc::OpenedFile createOrReplace(const std::string& path) override {
        return xolrc::platformFileSystem().createOrReplace(path);
    }
    xolrc::OpenedFile openExisting(const std::string& path) override {
        const auto file = xolrc::test::pathFromUtf8(path);
        std::filesystem::resize_file(file, std::filesystem::file_size(file) + extra_);
        return xolrc::platformFileSystem().openExisting(path);
    }
    xolrc::OpenedFile openForReading(const std::string& path) override {
        return xolrc::platformFileSystem().openForReading(path);
    }

private:
    std::uintmax_t extra_;
};

// Runs the body in a child process; its peak resident size in KiB and what it said.
long peakKilobytesOf(const std::function<std::string()>& body, std::string& said) {
    int report[2];
    if (::pipe(report) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const std::string text = body();
        (void)!::write(report[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(report[1]);
    char buffer[256];
    ssize_t count = 0;
    said.clear();
    while ((count = ::read(report[0], buffer, sizeof buffer)) > 0) {
        said.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(report[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) {
        return -1;
    }
    return usage.ru_maxrss;
}

std::string createOn(const std::string& name, xolrc::FileSystem& fileSystem) {
    try {
        const xolrc::Outcome outcome = xolrc::createRunProgram(
            name, "notepad.exe", "C:\\notes\\todo.txt", xolrc::runTemplate(),
            [](const std::string&) {}, fileSystem);
        return outcome == xolrc::Outcome::done ? "done" : "not found";
    } catch (const xolrc::FileError& error) {
        return std::string(error.what()) + ": " + error.systemReason();
    }
}

std::string show(const std::string& name) {
    const xolrc::cli::ReadResult result = xolrc::cli::readRunProgram(name);
    return result.status == xolrc::cli::ReadStatus::ok ? "a run program" : result.problem;
}

struct Case {
    const char* name;
    std::function<std::string()> run;
};

// Prints each case's peak; whether the last (the 1 GB one) stays within 64 KiB of the one
// before it.
bool samePeakForTheLastTwo(const char* what, const std::vector<Case>& cases) {
    std::printf("%s\n", what);
    std::vector<long> peaks;
    for (const Case& c : cases) {
        std::string said;
        peaks.push_back(peakKilobytesOf(c.run, said));
        std::printf("  %-34s peak %6ld KiB  (%s)\n", c.name, peaks.back(), said.c_str());
    }
    const long last = peaks.back();
    const long twin = peaks[peaks.size() - 2];
    return last > 0 && twin > 0 && last - twin <= 64;
}

}  // namespace

int main() {
    const xolrc::test::TempDir folder(xolrc::test::memoryBackedTempBase());
    const auto name = [&folder](const char* file) {
        return xolrc::test::utf8Path(folder.file(file));
    };
    GrowingFileSystem byOneByte(1);
    GrowingFileSystem toOneGigabyte(kGrownSize - xolrc::runTemplate().size());

    bool sameMemory = samePeakForTheLastTwo(
        "createRunProgram",
        {{"3,773-byte file",
          [&] { return createOn(name("fresh.RUN"), xolrc::platformFileSystem()); }},
         {"grown by one byte between the steps",
          [&] { return createOn(name("byte.RUN"), byOneByte); }},
         {"grown to 1 GB between the steps",
          [&] { return createOn(name("grown.RUN"), toOneGigabyte); }}});

    std::filesystem::resize_file(xolrc::test::pathFromUtf8(name("grown.RUN")), kGrownSize);
    sameMemory = samePeakForTheLastTwo(
                     "show's reader", {{"3,773-byte file", [&] { return show(name("fresh.RUN")); }},
                                       {"1 GB file", [&] { return show(name("grown.RUN")); }}}) &&
                 sameMemory;

    std::printf(sameMemory ? "peak memory does not grow with the file\n"
                           : "GOAL MISSED: peak memory grows with the file\n");
    return sameMemory ? 0 : 1;
}
