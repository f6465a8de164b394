// Time per run program written by createRunProgram, beside the bare create-write-close
// of the template's 3,773 bytes, both on tmpfs when the machine has one, so that the
// figures show the generator's own cost rather than the disk's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "run_generator.h"
#include "run_template.h"

namespace {

// A fresh folder on /dev/shm (else the temporary folder), removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::error_code error;
        const std::filesystem::path shm = "/dev/shm";
        const auto base = std::filesystem::is_directory(shm, error)
                              ? shm
                              : std::filesystem::temp_directory_path();
        std::random_device random;
        do {
            path_ = base / ("xolrc-bench-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void CreateRunProgram(benchmark::State& state) {
    const BenchFolder folder;
    const std::string path = folder.file("bench.RUN");
    const auto runTemplate = xolrc::runTemplate();
    const xolrc::ShowMessage showMessage = [&state](const std::string& message) {
        state.SkipWithError(message.c_str());
    };
    for (auto _ : state) {
        const xolrc::Outcome outcome = xolrc::createRunProgram(
            path, "notepad.exe", "C:\\notes\\todo.txt", runTemplate, showMessage);
        benchmark::DoNotOptimize(outcome);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(runTemplate.size()));
}
BENCHMARK(CreateRunProgram);

// The floor: what writing the template's bytes to the same kind of file costs at all.
void BareCreateWriteClose(benchmark::State& state) {
    const BenchFolder folder;
    const std::string path = folder.file("bare.RUN");
    const auto runTemplate = xolrc::runTemplate();
    for (auto _ : state) {
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            state.SkipWithError("cannot create the file");
            break;
        }
        const ssize_t written = ::write(descriptor, runTemplate.data(), runTemplate.size());
        ::close(descriptor);
        if (written != static_cast<ssize_t>(runTemplate.size())) {
            state.SkipWithError("short write");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(runTemplate.size()));
}
BENCHMARK(BareCreateWriteClose);

}  // namespace
