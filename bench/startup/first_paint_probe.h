// Start-up measurement for the benchmark's programs: once a window's first frame
// has been painted, print the time since the launcher started the process, and quit.
#pragma once

class QWidget;

namespace xolrc::bench {

// Watches window; after its first paint prints "first_paint_ns=<n>" on stdout,
// counted from XOLRC_STARTUP_T0_NS (CLOCK_MONOTONIC, set by startup_launcher), and
// ends the message loop.
void reportFirstPaintAndQuit(QWidget& window);

}  // namespace xolrc::bench
