// The template holder: it keeps its own copy of the block and writes it whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embedded_data.h"
#include "file_bytes.h"
#include "file_error.h"
#include "run_template.h"
#include "temp_dir.h"

namespace xolrc {
namespace {

TEST(EmbeddedData, KeepsItsOwnCopyOfTheBlock) {
    std::vector<std::uint8_t> source = test::bytesOf("block");
    const EmbeddedData holder(source);
    source.assign(source.size(), 'x');
    EXPECT_EQ(test::Bytes(holder.data().begin(), holder.data().end()), test::bytesOf("block"));
    EXPECT_EQ(EmbeddedData(runTemplate()).size(), 3773u);
}

TEST(EmbeddedData, SaveToFileWritesExactlyTheBlock) {
    const test::TempDir dir;
    const auto path = dir.file("saved.RUN");
    test::writeFileBytes(path, test::Bytes(5000, 0xEE));
    const EmbeddedData holder(runTemplate());

    holder.saveToFile(test::utf8Path(path), platformFileSystem());

    EXPECT_EQ(test::readFileBytes(path), test::Bytes(runTemplate().begin(), runTemplate().end()));
}

TEST(EmbeddedData, SaveToFileInAMissingFolderCannotCreate) {
    const test::TempDir dir;
    const std::string name = test::utf8Path(dir.file("missing") / "saved.RUN");
    try {
        EmbeddedData(runTemplate()).saveToFile(name, platformFileSystem());
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), ("Cannot create file " + name).c_str());
    }
}

}  // namespace
}  // namespace xolrc
