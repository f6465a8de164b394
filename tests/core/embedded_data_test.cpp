// The template holder: it names the built-in template's bytes, whole, without a copy.
#include <gtest/gtest.h>

#include "embedded_data.h"
#include "run_template.h"

namespace xolrc {
namespace {

TEST(EmbeddedData, NamesTheTemplateItIsGivenWithoutACopy) {
    const EmbeddedData holder(runTemplate());
    EXPECT_EQ(holder.data().data(), runTemplate().data());
    EXPECT_EQ(holder.size(), 3773u);
}

}  // namespace
}  // namespace xolrc
