// xolrc-cli create --batch against its two alternatives: the same run programs written by
// the library in one process (goal: the batch within 1.15 times its time; 1.05-1.10 measured
// in twelve runs pinned to two cores, with the other 13 idle or busy; 1.15-1.19 on a machine
// with more processes than cores, a load of 55-65 on 15, where no goal can be judged; the
// difference is the check: its look at every name, one lstat (a new name's
// folder is looked at once for the lines in it), and each line taken apart twice, in the check and
// when it is written), and one CLI process per run program (the batch's reason to exist); and the
// peak memory of checking a manifest of 10,000 and of 1,000,000 lines (a refused last line, so
// nothing is written). The manifest is held whole in memory, with a key a line for the check for
// two lines naming one file: goal, at most 3 times the manifest's size plus 8 MiB. Usage:
// bench_cli_batch XOLRC_CLI [COUNT]; exits 1 when a goal is missed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "run_generator.h"
#include "run_template.h"
#include "stored_text.h"
#include "temp_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string program(std::size_t i) {
    return "prog" + std::to_string(i) + ".exe";
}
std::string cmdLine(std::size_t i) {
    return "/n " + std::to_string(i * 7) + " C:\\data";
}

struct Exit {
    int status = -1;
    long peakKilobytes = -1;
};

// Runs the program with its output thrown away; its exit status and peak resident size.
Exit run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    Exit result;
    if (::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.peakKilobytes = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of three, against a busy machine's noise.
template <typename Body>
double bestOfThree(Body body) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const Clock::time_point start = Clock::now();
        body();
        best = std::min(best, secondsSince(start));
    }
    return best;
}

void writeManifest(const std::string& path, const std::string& folder, std::size_t lines,
                   bool refusedLastLine) {
    std::ofstream manifest(path, std::ios::binary);
    for (std::size_t i = 0; i < lines; ++i) {
        if (refusedLastLine && i + 1 == lines) {
            manifest << folder << "/last.RUN\tnot in 1252: \xCE\xA9\t\n";
        } else {
            manifest << folder << '/' << i << ".RUN\t" << program(i) << '\t' << cmdLine(i) << '\n';
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_cli_batch XOLRC_CLI [COUNT]\n");
        return 64;
    }
    const std::string cli = argv[1];
    const std::size_t count = argc > 2 ? std::stoul(argv[2]) : 10000;
    const xolrc::test::TempDir work(xolrc::test::memoryBackedTempBase());
    const std::string folder = work.path().string();
    const std::string manifest = folder + "/manifest.tsv";
    writeManifest(manifest, folder, count, false);
    bool goalsMet = true;

    const double batch = bestOfThree([&] {
        if (run({cli, "create", "--batch", manifest}).status != 0) {
            std::fprintf(stderr, "the batch failed\n");
            std::exit(1);
        }
    });
    const double library = bestOfThree([&] {
        for (std::size_t i = 0; i < count; ++i) {
            xolrc::createRunProgram(folder + '/' + std::to_string(i) + ".RUN",
                                    xolrc::storedTextFromUtf8(program(i)),
                                    xolrc::storedTextFromUtf8(cmdLine(i)), xolrc::runTemplate(),
                                    [](const std::string&) {});
        }
    });
    // One run of separate processes is enough to show the difference.
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < count; ++i) {
        run({cli, "create", "-p", program(i), "-c", cmdLine(i), "-o",
             folder + '/' + std::to_string(i) + ".RUN"});
    }
    const double separate = secondsSince(start);

    std::printf("%zu run programs (tmpfs when present), best of 3 but the last:\n", count);
    std::printf("  xolrc-cli create --batch   %8.3f s   %6.1f us each\n", batch,
                batch * 1e6 / static_cast<double>(count));
    std::printf(
        "  library, one process       %8.3f s   %6.1f us each   batch/library: %.2fx "
        "(goal <= 1.15x)\n",
        library, library * 1e6 / static_cast<double>(count), batch / library);
    std::printf("  %zu xolrc-cli processes %8.3f s   %6.1f us each   separate/batch: %.1fx\n",
                count, separate, separate * 1e6 / static_cast<double>(count), separate / batch);
    if (batch > 1.15 * library) {
        std::printf("GOAL MISSED: the batch takes more than 1.15 times the library\n");
        goalsMet = false;
    }

    std::printf("Peak memory of checking a manifest (its last line refused, nothing written):\n");
    const std::size_t sizes[2] = {10000, 1000000};
    for (const std::size_t lines : sizes) {
        writeManifest(manifest, folder, lines, true);
        std::ifstream written(manifest, std::ios::binary | std::ios::ate);
        const auto bytes = static_cast<double>(written.tellg());
        const Exit checked = run({cli, "create", "--batch", manifest});
        const double peak = static_cast<double>(checked.peakKilobytes) * 1024.0;
        const double goal = 3.0 * bytes + 8.0 * 1024 * 1024;
        std::printf(
            "  %8zu lines, %7.1f MiB: peak %7.1f MiB, %.2f times the manifest "
            "(goal <= 3 times + 8 MiB: %.1f MiB) (exit %d)\n",
            lines, bytes / 1048576.0, peak / 1048576.0, peak / bytes, goal / 1048576.0,
            checked.status);
        if (checked.status != 64) {
            std::printf("the check did not refuse the manifest\n");
            goalsMet = false;
        }
        if (peak > goal) {
            std::printf("GOAL MISSED: checking %zu lines takes over 3 times the manifest + 8 MiB\n",
                        lines);
            goalsMet = false;
        }
    }
    return goalsMet ? 0 : 1;
}
