// What a failed GoogleTest assertion shows for the tool's own values: outcomes by name,
// and byte blocks by where they first differ, in place of GoogleTest's raw object dumps.
// Header-only, for GoogleTest suites (the fuzz targets share the rest of the support
// library without GoogleTest).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <span>
#include <string>

#include "run_generator.h"

namespace xolrc {

// Found by GoogleTest through the enum's namespace.
inline void PrintTo(Outcome outcome, std::ostream* out) {
    switch (outcome) {
        case Outcome::done:
            *out << "Outcome::done";
            return;
        case Outcome::programPlaceholderNotFound:
            *out << "Outcome::programPlaceholderNotFound";
            return;
        case Outcome::cmdLinePlaceholderNotFound:
            *out << "Outcome::cmdLinePlaceholderNotFound";
            return;
    }
    *out << "Outcome(" << static_cast<int>(outcome) << ")";
}

namespace test {

namespace detail {

// The bytes from `from` up to `to` in hex, the one at `mark` in brackets.
inline std::string hexAround(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t to,
                             std::size_t mark) {
    std::string text;
    for (std::size_t i = from; i < std::min(to, bytes.size()); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, i == mark ? "[%02X]" : "%02X", bytes[i]);
        text += (text.empty() ? "" : " ") + std::string(hex);
    }
    return text;
}

}  // namespace detail

// EXPECT_PRED_FORMAT2(sameBytes, actual, expected): on a difference, says the lengths,
// how many bytes differ, the first differing offset and the bytes around it on both sides.
inline ::testing::AssertionResult sameBytes(const char* actualText, const char* expectedText,
                                            std::span<const std::uint8_t> actual,
                                            std::span<const std::uint8_t> expected) {
    const std::size_t common = std::min(actual.size(), expected.size());
    std::size_t first = common;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < common; ++i) {
        if (actual[i] != expected[i]) {
            first = std::min(first, i);
            ++differing;
        }
    }
    if (differing == 0 && actual.size() == expected.size()) {
        return ::testing::AssertionSuccess();
    }
    const std::size_t from = first < 8 ? 0 : first - 8;
    const std::size_t to = first + 9;
    return ::testing::AssertionFailure()
           << actualText << " and " << expectedText << " differ: " << actual.size() << " and "
           << expected.size() << " bytes, " << differing << " of the first " << common
           << " differ; first difference at offset " << first << "\n  actual   @" << from << ": "
           << detail::hexAround(actual, from, to, first) << "\n  expected @" << from << ": "
           << detail::hexAround(expected, from, to, first);
}

}  // namespace test
}  // namespace xolrc
