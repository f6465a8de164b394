// Unique temporary folders for tests that run in parallel.
#include "temp_dir.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace xolrc::test {

std::filesystem::path memoryBackedTempBase() {
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    return std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
}

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& base) {
    // Random names keep parallel test processes apart without needing a process id.
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^
                           static_cast<std::uint64_t>(seed()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = base / ("xolrc-test-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            // Private to this user, as mkdtemp makes it (Qt wants that of a runtime folder).
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
            path_ = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder under " + base.string());
}

TempDir::~TempDir() {
    std::error_code ignored;  // a destructor must not throw; leftovers are harmless
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace xolrc::test
