// Message texts of the file layer's errors.
#include "file_error.h"

namespace xolrc {

std::string cannotCreateFileMessage(const std::string& fileName) {
    return "Cannot create file " + fileName;
}

std::string cannotOpenFileMessage(const std::string& fileName) {
    return "Cannot open file " + fileName;
}

}  // namespace xolrc
