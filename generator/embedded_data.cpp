// The template holder's one operation: writing its block to a file.
#include "embedded_data.h"

#include "whole_file_writer.h"

namespace xolrc {

void EmbeddedData::saveToFile(const std::string& path, FileSystem& fileSystem) const {
    writeWholeFile(path, data_, fileSystem);
}

}  // namespace xolrc
