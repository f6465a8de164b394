// For a test that finds something it needs missing: an X display, a code page, a window
// manager, a tool. Run by hand it skips and says what is missing; in the test command,
// which sets XOLRC_REQUIRE_EVERY_TEST=1, it fails instead, so that no test passes there by
// not running. A row that is merely not for this system (one for code page 1251 on a 1252
// system, run again in a 1251 prefix) skips with GTEST_SKIP and a comment saying where it runs.
// Header-only, for GoogleTest suites.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace xolrc::test {

// Whether the environment asks that every test run: XOLRC_REQUIRE_EVERY_TEST set and not "0".
inline bool everyTestIsRequired() {
    const char* value = std::getenv("XOLRC_REQUIRE_EVERY_TEST");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

}  // namespace xolrc::test

// Ends the current test (or its SetUp): a skip that names what is missing, or a failure
// when every test is required. `what` is anything a GoogleTest message can stream.
#define XOLRC_MISSING_PREREQUISITE(what)                                                   \
    do {                                                                                   \
        if (::xolrc::test::everyTestIsRequired()) {                                        \
            GTEST_FAIL() << "missing: " << what                                            \
                         << " (XOLRC_REQUIRE_EVERY_TEST is set: this test must run here)"; \
        }                                                                                  \
        GTEST_SKIP() << "missing: " << what;                                               \
    } while (false)
