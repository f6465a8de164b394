// Windows: a handle of the test's own on a file, opened as another program would open it
// (its own access and sharing), and closed when the object goes.
#pragma once

#include <windows.h>

#include <filesystem>

namespace xolrc::test {

class OtherProgramHandle {
public:
    OtherProgramHandle(const std::filesystem::path& path, DWORD access, DWORD share,
                       DWORD disposition = OPEN_EXISTING)
        : handle_(::CreateFileW(path.c_str(), access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr)),
          error_(::GetLastError()) {}
    ~OtherProgramHandle() {
        if (isOpen()) {
            ::CloseHandle(handle_);
        }
    }
    OtherProgramHandle(const OtherProgramHandle&) = delete;
    OtherProgramHandle& operator=(const OtherProgramHandle&) = delete;

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Why the open failed, when it did.
    DWORD error() const { return error_; }

private:
    HANDLE handle_;
    DWORD error_;
};

}  // namespace xolrc::test
