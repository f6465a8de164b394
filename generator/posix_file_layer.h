// The POSIX file layer with a pause between each open and its lock, for tests that need
// another program to act in that window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "file_layer.h"

namespace xolrc {

// Calls betweenOpenAndLock(path) after the file is open and before any lock is taken.
std::unique_ptr<FileSystem> posixFileSystemPausingBeforeLock(
    std::function<void(const std::string&)> betweenOpenAndLock);

}  // namespace xolrc
