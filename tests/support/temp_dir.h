// A fresh, uniquely named folder under the system's temporary folder, removed with
// everything in it when the object goes away.
#pragma once

#include <filesystem>
#include <string>

namespace xolrc::test {

// Where benchmarks and fuzz targets keep their files: /dev/shm when the machine has
// it, so that the figures show the code's own cost rather than a disk's; else the
// system's temporary folder.
std::filesystem::path memoryBackedTempBase();

class TempDir {
public:
    // A folder under the system's temporary folder.
    TempDir();
    // A folder under `base`.
    explicit TempDir(const std::filesystem::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A path inside the folder (the file itself is not created).
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace xolrc::test
