// xolrc: the tool's entry point. The window is the whole interface; --help and --version
// only print, without opening it.
#include <cstdio>
#include <cstring>

#include "run_application.h"
#include "xolrc_version.h"

namespace {

constexpr const char* kHelp =
    "Usage: xolrc [--help | --version]\n"
    "Opens the XOL Run Create window, which writes run programs for the VEQ run-time.\n"
    "Type the program (at most 40 characters) and its command line (at most 80),\n"
    "press \"Create VEQ Program\" and choose the .RUN file to write.\n"
    "\n"
    "Options:\n"
    "  --help     Print this help and exit\n"
    "  --version  Print the version and exit\n"
    "Other arguments are left to Qt (such as -platform NAME); the tool takes none.\n"
    "\n"
    "Exit codes:\n"
    "  0   the window was closed, or the help or the version was printed\n"
    "  1   no display to show the window on\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        return std::fputs(kHelp, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        const bool printed = std::printf("xolrc %s\n", XOLRC_VERSION_STRING) > 0;
        return printed && std::fflush(stdout) == 0 ? 0 : 1;
    }
    return xolrc::runApplication(argc, argv);
}
