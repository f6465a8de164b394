// The manifest of a batch, read once and whole into memory: the check and the writing both
// read this one copy, so what is written is exactly what was checked, whatever happens to
// the file or the pipe meanwhile.
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "file_layer.h"

namespace xolrc::cli {

struct ManifestCopy {
    std::string bytes;
    // The file the bytes came from (the manifest, or the file standard input is), which no
    // line may name as its output.
    std::optional<FileIdentity> source;
};

// The manifest file, or standard input for "-"; nullopt with the message (the system's
// reason in it) when it cannot be opened or read. in is standard input; the process's own
// is read from its descriptor, so that a read error and a closed standard input are told.
std::optional<ManifestCopy> readManifest(const std::string& manifest, FileSystem& fileSystem,
                                         std::istream* in, std::string& problem);

}  // namespace xolrc::cli
