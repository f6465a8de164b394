// Time per run program written by createRunProgram, beside the bare create-write-close
// of the template's 3,773 bytes, both on tmpfs when the machine has one, so that the
// figures show the generator's own cost rather than the disk's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "file_bytes.h"
#include "run_generator.h"
#include "run_template.h"
#include "temp_dir.h"

namespace {

void CreateRunProgram(benchmark::State& state) {
    const xolrc::test::TempDir folder(xolrc::test::memoryBackedTempBase());
    const std::string path = xolrc::test::utf8Path(folder.file("bench.RUN"));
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
    const xolrc::test::TempDir folder(xolrc::test::memoryBackedTempBase());
    const std::string path = xolrc::test::utf8Path(folder.file("bare.RUN"));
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
