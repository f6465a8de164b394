// The built-in template's structure: what its header words, records, constants and
// field table say about each other, checked on the bytes themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run_template.h"

namespace xolrc {
namespace {

std::uint32_t u16At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return bytes[offset] | (std::uint32_t{bytes[offset + 1]} << 8);
}

std::uint32_t u32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return u16At(bytes, offset) | (u16At(bytes, offset + 2) << 16);
}

std::string textAt(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            bytes.begin() + static_cast<std::ptrdiff_t>(offset + length)};
}

// Length of the inclusive range first..last.
constexpr std::uint32_t spanOf(std::uint32_t first, std::uint32_t last) {
    return last - first + 1;
}

struct LetterRun {
    std::size_t offset;
    std::size_t length;
    bool operator==(const LetterRun&) const = default;
};

// Every maximal run of `letter` in the bytes.
std::vector<LetterRun> runsOf(std::span<const std::uint8_t> bytes, std::uint8_t letter) {
    std::vector<LetterRun> runs;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] != letter) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < bytes.size() && bytes[i] == letter) {
            ++i;
        }
        runs.push_back({start, i - start});
    }
    return runs;
}

TEST(TemplateStructure, IsExactly3773Bytes) {
    EXPECT_EQ(runTemplate().size(), 3773u);
}

TEST(TemplateStructure, HeaderWordsMatchTheBlocksTheyDescribe) {
    const auto bytes = runTemplate();
    struct HeaderWord {
        std::size_t offset;
        std::uint32_t value;
        const char* meaning;
    };
    const HeaderWord words[] = {
        {0, spanOf(1728, 1811), "records part"},
        {4, spanOf(1812, 2110), "code part with both placeholders"},
        {8, spanOf(2111, 2224), "constants part"},
        {12, spanOf(2225, 2236), "last part"},
        {16, 10, ""},
        {20, spanOf(2237, 3772) / 48, "field-table entries"},
        {24, 30 * 48, "temporary entries' size"},
        {28, 30, "temporary entries"},
        {32, spanOf(2237, 3772), "field-table size"},
        {36, 65535, ""},
        {40, 80 + 40, "widths of CMD.LINE and RUN.PRG"},
        {44, 0, ""},
        {48, 60, ""},
    };
    for (const HeaderWord& word : words) {
        EXPECT_EQ(u32At(bytes, word.offset), word.value)
            << "at " << word.offset << ": " << word.meaning;
    }
    // The values the descriptions come to, stated once more as plain numbers.
    EXPECT_EQ(u32At(bytes, 0), 84u);
    EXPECT_EQ(u32At(bytes, 4), 299u);
    EXPECT_EQ(u32At(bytes, 8), 114u);
    EXPECT_EQ(u32At(bytes, 12), 12u);
    EXPECT_EQ(u32At(bytes, 20), 32u);
    EXPECT_EQ(u32At(bytes, 32), 1536u);
    // The four parts fill the program block, which ends where the field table starts.
    EXPECT_EQ(u32At(bytes, 0) + u32At(bytes, 4) + u32At(bytes, 8) + u32At(bytes, 12),
              spanOf(1728, 2236));
}

TEST(TemplateStructure, FixedHeaderBytes) {
    const auto bytes = runTemplate();
    EXPECT_EQ(bytes[52], 0x00);
    EXPECT_EQ(textAt(bytes, 53, 5), "VEQ32");
    EXPECT_EQ(bytes[58], 0x03);
    for (std::size_t i = 59; i <= 68; ++i) {
        EXPECT_EQ(bytes[i], 0x00) << "at " << i;
    }
    EXPECT_EQ(u32At(bytes, 69), 999u);
    EXPECT_EQ(bytes[73], 0x06);
    EXPECT_EQ(bytes[74], 0x03);
    EXPECT_EQ(u16At(bytes, 75), 2007u);
    for (std::size_t i = 77; i <= 1727; ++i) {
        ASSERT_EQ(bytes[i], 0x00) << "at " << i;
    }
}

TEST(TemplateStructure, RecordsPartIsElevenRecordsAndAnEndRecord) {
    const auto bytes = runTemplate();
    constexpr std::size_t kRecordSize = 7;
    std::uint32_t runningOffset = 0;
    for (std::size_t r = 0; r < 11; ++r) {
        const std::size_t at = 1728 + kRecordSize * r;
        const std::uint32_t length = bytes[at + 2];
        EXPECT_EQ(u32At(bytes, at + 3), runningOffset) << "record " << r;
        runningOffset += length;
    }
    EXPECT_EQ(runningOffset, u32At(bytes, 8)) << "lengths add up to the constants part";
    EXPECT_EQ(runningOffset, 114u);

    const std::size_t endRecord = 1728 + kRecordSize * 11;
    EXPECT_EQ(endRecord, 1805u);
    EXPECT_EQ(bytes[endRecord], 0x00);
    EXPECT_EQ(bytes[endRecord + 1], 0xFE);
    for (std::size_t i = 2; i < kRecordSize; ++i) {
        EXPECT_EQ(bytes[endRecord + i], 0x00);
    }
    EXPECT_EQ(endRecord + kRecordSize, 1812u) << "the records fill the first part exactly";
}

TEST(TemplateStructure, PlaceholdersAreConstantsOfTheirWidth) {
    const auto bytes = runTemplate();
    // Type letter "A", a zero byte and the 16-bit length before each placeholder.
    EXPECT_EQ(textAt(bytes, 1817, 4), std::string("\x41\x00\x28\x00", 4));
    EXPECT_EQ(textAt(bytes, 1821, 40), std::string(40, 'P'));
    EXPECT_EQ(bytes[1861], 0x41);
    EXPECT_EQ(textAt(bytes, 1861, 4), std::string("\x41\x00\x50\x00", 4));
    EXPECT_EQ(textAt(bytes, 1865, 80), std::string(80, 'C'));
    EXPECT_EQ(bytes[1945], 0x49);
    EXPECT_EQ(bytes[1863], 'P') << "the length byte 80 reads as a single \"P\"";
}

TEST(TemplateStructure, ShortRunsAreThreeLetterConstants) {
    const auto bytes = runTemplate();
    EXPECT_EQ(textAt(bytes, 1951, 7), std::string("\x41\x00\x03\x00PPP", 7));
    EXPECT_EQ(textAt(bytes, 2011, 7), std::string("\x41\x00\x03\x00"
                                                  "CCC",
                                                  7));
}

TEST(TemplateStructure, OnlyOneRunOfExactly40PAnd80C) {
    const auto bytes = runTemplate();
    const std::vector<LetterRun> pRuns = runsOf(bytes, 'P');
    const std::vector<LetterRun> cRuns = runsOf(bytes, 'C');
    std::vector<LetterRun> p40;
    std::vector<LetterRun> c80;
    for (const LetterRun& run : pRuns) {
        if (run.length == 40) p40.push_back(run);
    }
    for (const LetterRun& run : cRuns) {
        if (run.length == 80) c80.push_back(run);
    }
    EXPECT_EQ(p40, (std::vector<LetterRun>{{1821, 40}}));
    EXPECT_EQ(c80, (std::vector<LetterRun>{{1865, 80}}));
    // The other runs: the single "P" length byte, "PPP" and "CCC", and the single
    // "C" bytes of the code.
    EXPECT_NE(std::find(pRuns.begin(), pRuns.end(), LetterRun{1863, 1}), pRuns.end());
    EXPECT_NE(std::find(pRuns.begin(), pRuns.end(), LetterRun{1955, 3}), pRuns.end());
    EXPECT_NE(std::find(cRuns.begin(), cRuns.end(), LetterRun{2015, 3}), cRuns.end());
    for (const LetterRun& run : pRuns) {
        EXPECT_LE(run.length, 40u);
    }
    for (const LetterRun& run : cRuns) {
        EXPECT_LE(run.length, 80u);
    }
}

TEST(TemplateStructure, FieldTableEntries) {
    const auto bytes = runTemplate();
    struct Expected {
        std::string name;  // 15 bytes
        std::uint8_t typeLetter;
        std::uint32_t width;
        std::uint32_t valueSlot;  // bytes 31-34
        std::uint8_t flag;        // byte 44
    };
    for (std::size_t k = 0; k < 32; ++k) {
        const std::size_t at = 2237 + 48 * k;
        Expected expected;
        if (k < 30) {
            expected = {std::string("\x05TEMP00", 7) + static_cast<char>(k) + std::string(7, ' '),
                        'S', 0, 0, 0x01};
        } else if (k == 30) {
            EXPECT_EQ(at, 3677u);
            expected = {"CMD.LINE" + std::string(7, ' '), 'A', 80, 0xFFFFFFFF, 0};
        } else {
            EXPECT_EQ(at, 3725u);
            expected = {"RUN.PRG" + std::string(8, ' '), 'A', 40, 0xFFFFFFFF, 0};
        }
        SCOPED_TRACE("entry " + std::to_string(k));
        EXPECT_EQ(textAt(bytes, at, 15), expected.name);
        EXPECT_EQ(u32At(bytes, at + 15), 0u);
        EXPECT_EQ(bytes[at + 19], expected.typeLetter);
        EXPECT_EQ(bytes[at + 20], 0x00);
        EXPECT_EQ(u16At(bytes, at + 21), expected.width);
        EXPECT_EQ(u32At(bytes, at + 31), expected.valueSlot);
        EXPECT_EQ(bytes[at + 38], expected.width);
        EXPECT_EQ(bytes[at + 44], expected.flag);
        for (const std::size_t zero :
             {23, 24, 25, 26, 27, 28, 29, 30, 35, 36, 37, 39, 40, 41, 42, 43, 45, 46, 47}) {
            EXPECT_EQ(bytes[at + zero], 0x00) << "byte " << zero;
        }
    }
    // The named fields have the widths of the placeholders that stand for them.
    EXPECT_EQ(u16At(bytes, 3725 + 21), u16At(bytes, 1817 + 2));  // RUN.PRG, program
    EXPECT_EQ(u16At(bytes, 3677 + 21), u16At(bytes, 1861 + 2));  // CMD.LINE, command line
    EXPECT_EQ(3725u + 48u, bytes.size()) << "RUN.PRG is the last entry";
}

}  // namespace
}  // namespace xolrc
