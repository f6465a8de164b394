// A console program that does what xolrc-cli.exe does at the least: starts the C++ run-time
// and writes one line to standard error.
#include <iostream>

int main() {
    std::cerr << "minimal console\n";
    return 64;
}
