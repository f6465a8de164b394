// Step one of every run program: the template written whole to the output file.
#include "whole_file_writer.h"

#include "file_error.h"

namespace xolrc {

void writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    FileSystem& fileSystem) {
    std::unique_ptr<File> file = fileSystem.createOrReplace(path);
    if (!file) {
        throw FileError(cannotCreateFileMessage(path));
    }
    const bool written = file->write(bytes) == bytes.size();
    // A failed close can mean the bytes never reached the disk.
    const bool closed = file->close();
    if (!written || !closed) {
        throw FileError(kStreamWriteError);
    }
}

}  // namespace xolrc
