// A command line for running a main-like entry in-process: the arguments as strings, with
// argc and a null-terminated argv over them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace xolrc::test {

class ArgumentVector {
public:
    // program becomes argv[0].
    ArgumentVector(std::string program, std::vector<std::string> arguments)
        : arguments_(std::move(arguments)) {
        arguments_.insert(arguments_.begin(), std::move(program));
        for (const std::string& argument : arguments_) {
            pointers_.push_back(argument.c_str());
        }
        pointers_.push_back(nullptr);
    }
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    int count() const { return static_cast<int>(arguments_.size()); }
    const char* const* values() const { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<const char*> pointers_;
};

}  // namespace xolrc::test
