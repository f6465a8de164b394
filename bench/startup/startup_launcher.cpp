// Starts one program and measures it: time from just before the process starts to
// its first painted frame (reported by the program), and its peak resident memory.
// Prints "first_paint_ms=<ms> peak_rss_kb=<kB>".
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: startup_launcher PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    int output[2];
    if (pipe(output) != 0) {
        std::perror("pipe");
        return 1;
    }
    setenv("XOLRC_STARTUP_T0_NS", std::to_string(monotonicNanoseconds()).c_str(), 1);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    close(output[1]);
    std::string report;
    char buffer[256];
    for (ssize_t count; (count = read(output[0], buffer, sizeof buffer)) != 0;) {
        if (count < 0) {
            break;
        }
        report.append(buffer, static_cast<std::size_t>(count));
    }
    close(output[0]);

    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_launcher: %s failed (status %d)\n", argv[1], status);
        return 1;
    }
    const std::string key = "first_paint_ns=";
    const std::size_t at = report.find(key);
    if (at == std::string::npos) {
        std::fprintf(stderr, "startup_launcher: %s reported no first paint\n", argv[1]);
        return 1;
    }
    const long long nanoseconds = std::atoll(report.c_str() + at + key.size());
    std::printf("first_paint_ms=%.3f peak_rss_kb=%ld\n", static_cast<double>(nanoseconds) / 1e6,
                usage.ru_maxrss);
    return 0;
}
