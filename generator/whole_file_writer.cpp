// Step one of every run program: the template written whole to the output file.
#include "whole_file_writer.h"

#include "file_error.h"

namespace xolrc {

FileIdentity writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                            FileSystem& fileSystem) {
    OpenedFile opened = fileSystem.createOrReplace(path);
    if (!opened.file) {
        throw FileError(cannotCreateFileMessage(path), opened.problem);
    }
    const bool written = opened.file->write(bytes) == bytes.size();
    // A failed close can mean the bytes never reached the disk.
    const bool closed = opened.file->close();
    if (!written || !closed) {
        throw FileError(kStreamWriteError, opened.file->lastProblem());
    }
    return opened.file->identity();
}

}  // namespace xolrc
