// The xolrc window's start-up exactly as the xolrc program runs it, ending after the
// first painted frame.
#include "fXOLRC.h"
#include "first_paint_probe.h"
#include "run_application.h"

int main(int argc, char** argv) {
    return xolrc::runApplication(
        argc, argv, [](xolrc::TForm1& form) { xolrc::bench::reportFirstPaintAndQuit(form); });
}
