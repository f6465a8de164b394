// xolrc: the tool's entry point. No arguments; the window is the whole interface.
#include "run_application.h"

int main(int argc, char** argv) {
    return xolrc::runApplication(argc, argv);
}
