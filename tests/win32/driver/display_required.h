// For a Windows test that shows windows: without an X display for Wine it fails, run by hand
// as in the test command, so that a suite run without one never reads as passed.
// scripts/test-windows.sh starts a display of its own. Header-only, for GoogleTest suites.
#pragma once

#include <gtest/gtest.h>

#include "window_probe.h"

// Ends the current test (or its SetUp) with a failure when there is no display.
#define XOLRC_REQUIRE_DISPLAY()                                                          \
    do {                                                                                 \
        if (!::xolrc::driver::haveDisplay()) {                                           \
            GTEST_FAIL() << "no X display for Wine (DISPLAY): this test shows windows; " \
                            "scripts/test-windows.sh starts a display for the suites";   \
        }                                                                                \
    } while (false)
