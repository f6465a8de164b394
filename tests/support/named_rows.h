// Names for the rows of parameterised tests: a row type with a `name` member is
// printed as that name in failure messages (not as its raw bytes) and gives it to the
// test's name. A test file takes the printer with `using xolrc::test::PrintTo;` in the
// namespace of its row types, where GoogleTest's lookup finds it.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace xolrc::test {

template <typename Row>
concept NamedRow = requires(const Row& row) {
    std::string(row.name);
};

template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P.
struct RowName {
    template <NamedRow Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace xolrc::test
