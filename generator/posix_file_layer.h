// The POSIX file layer with a pause between each look at the path and its open, or between
// each open and its lock, for tests that need another program to act in that window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "file_layer.h"

namespace xolrc {

// Calls betweenOpenAndLock(path) after the file is open and before any lock is taken.
std::unique_ptr<FileSystem> posixFileSystemPausingBeforeLock(
    std::function<void(const std::string&)> betweenOpenAndLock);

// Calls betweenLookAndOpen(path) after the path was found to be no other kind of file than
// a regular one (or none yet) and before it is opened.
std::unique_ptr<FileSystem> posixFileSystemPausingBeforeOpen(
    std::function<void(const std::string&)> betweenLookAndOpen);

}  // namespace xolrc
