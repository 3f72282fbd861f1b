/*
 * Tests write_module, which lays a Song and one Sample per instrument out as module bytes: a
 * 48-byte header, instrument records, an order list padded with ORDER_END, patterns of 64 rows × 4
 * channels × 4 bytes from PATTERNS_OFFSET, then sample data starting on 16-byte paragraphs.
 * SmallModule builds one module in its constructor, and read_module parses the bytes back for most
 * checks.
 */
#include "tools/songgen/stm_writer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tools/songgen/tests/module_reader.h"

namespace retrace::songgen {
namespace {

using testing::read_module;

// Two patterns, two instruments: a 17-point one-shot and a 40-point sample looped at 8-32.
struct SmallModule {
    Song song;
    std::vector<Sample> samples;
    std::vector<uint8_t> bytes;

    SmallModule() {
        song.title = "small";
        // Fields are name, default volume, cycle, hit note and recipe; the default volumes 40 and
        // 64 show up again in the records.
        song.instruments = {{"one", 40, 32, 0x20, {}}, {"two", 64, 32, 0x20, {}}};
        song.patterns.resize(2);
        song.order = {1, 0, 1};
        // One cell in the middle of pattern 1: note, instrument, volume, command, parameter.
        song.patterns[1].rows[5][2] = {0x24, 2, 40, RowCommand::ARPEGGIO, 0x37};
        // -3 is stored as the byte 0xFD; the second sample repeats from point 8 up to point 32.
        samples.push_back({std::vector<int8_t>(17, -3), std::nullopt});
        samples.push_back({std::vector<int8_t>(40, 5), Loop{8, 32}});
        bytes = write_module(song, samples);
    }
};

constexpr size_t SAMPLE_DATA = PATTERNS_OFFSET + 2 * PATTERN_SIZE;  // 3216, a whole paragraph

// The title takes the first 20 bytes, padded with zeros; the remaining bytes are compared byte for
// byte against the expected values.
TEST(StmWriter, WritesTheHeader) {
    const SmallModule module;
    const uint8_t expected[48] = {'s', 'm', 'a', 'l', 'l',  0, 0, 0,  0,    0,   0,   0,
                                  0,   0,   0,   0,   0,    0, 0, 0,  '!',  'S', 'c', 'r',
                                  'e', 'a', 'm', '!', 0x1A, 2, 2, 21, 0x60, 2,   64,  0,
                                  0,   0,   0,   0,   0,    0, 0, 0,  0,    0,   0,   0};
    ASSERT_GE(module.bytes.size(), 48u);
    EXPECT_EQ(std::memcmp(module.bytes.data(), expected, 48), 0);
}

// Samples start on paragraphs counted from SAMPLE_DATA / 16 = 201. The first sample's 17 points
// round up to 32 bytes (2 paragraphs) and the second's 40 points to 48 bytes (3 paragraphs), so
// records with no sample point 5 paragraphs on. A one-shot has loop_end NO_LOOP.
TEST(StmWriter, WritesInstrumentRecordsWithTheirSamplePositions) {
    const SmallModule module;
    const auto view = read_module(module.bytes);
    const struct {
        const char* name;
        uint16_t paragraph, length, loop_start, loop_end;
        uint8_t volume;
    } expected[] = {
        {"one", SAMPLE_DATA / 16, 17, 0, NO_LOOP, 40},
        {"two", SAMPLE_DATA / 16 + 2, 40, 8, 32, 64},  // 17 points take two paragraphs
        {"", SAMPLE_DATA / 16 + 5, 0, 0, NO_LOOP, 0},  // unused records point past the data
    };
    for (int n = 0; n < INSTRUMENT_COUNT; ++n) {
        const auto& record = view.instruments[n];
        // Records 2 to INSTRUMENT_COUNT - 1 are all unused, so they share the last expected entry.
        const auto& want = expected[std::min(n, 2)];
        EXPECT_EQ(record.name, want.name) << n;
        EXPECT_EQ(record.paragraph, want.paragraph) << n;
        EXPECT_EQ(record.length, want.length) << n;
        EXPECT_EQ(record.loop_start, want.loop_start) << n;
        EXPECT_EQ(record.loop_end, want.loop_end) << n;
        EXPECT_EQ(record.default_volume, want.volume) << n;
        EXPECT_EQ(record.c3_speed, C3_SPEED) << n;
        // These offsets inside each record must stay zero.
        for (size_t reserved : {12, 13, 23, 26, 27, 28, 29, 30, 31}) {
            EXPECT_EQ(record.record[reserved], 0) << n << " byte " << reserved;
        }
    }
}

TEST(StmWriter, PadsTheOrderListWithTheEndMarker) {
    const SmallModule module;
    const auto view = read_module(module.bytes);
    EXPECT_EQ(view.order_list[0], 1);
    EXPECT_EQ(view.order_list[1], 0);
    EXPECT_EQ(view.order_list[2], 1);
    for (size_t entry = 3; entry < ORDER_LIST_LENGTH; ++entry) {
        EXPECT_EQ(view.order_list[entry], ORDER_END) << entry;
    }
}

// An empty cell encodes as FF 01 80 00. The bytes bear out this layout: instrument 31 shifted left
// three bits plus volume 63's low three bits (7) gives 0xFF; volume 63's upper bits (7) in the
// high nibble plus command NONE in the low nibble gives 0x70.
TEST(StmWriter, EncodesCells) {
    const SmallModule module;
    const auto cell_at = [&](int pattern, int row, int channel) {
        // Each row takes 16 bytes and each channel within a row takes 4.
        const size_t at = PATTERNS_OFFSET + pattern * PATTERN_SIZE + row * 16 + channel * 4;
        return std::vector<uint8_t>(module.bytes.begin() + at, module.bytes.begin() + at + 4);
    };
    EXPECT_EQ(cell_at(0, 0, 0), (std::vector<uint8_t>{0xFF, 0x01, 0x80, 0x00}));
    EXPECT_EQ(cell_at(1, 63, 3), (std::vector<uint8_t>{0xFF, 0x01, 0x80, 0x00}));
    // Note E-2, instrument 2, volume 40 (bits 2-0 = 0, bits 6-3 = 5), arpeggio 0x37.
    EXPECT_EQ(cell_at(1, 5, 2), (std::vector<uint8_t>{0x24, 0x10, 0x5A, 0x37}));
    EXPECT_EQ(encode_cell({NO_NOTE, 0, 65, RowCommand::VOLUME_SLIDE, 0x0F}),
              (std::array<uint8_t, 4>{0xFF, 0x01, 0x84, 0x0F}));
    EXPECT_EQ(encode_cell({0x4B, 31, 63, RowCommand::NONE, 0}),
              (std::array<uint8_t, 4>{0x4B, 0xFF, 0x70, 0x00}));
}

TEST(StmWriter, PlacesSamplesOnParagraphsAndPadsWithZeros) {
    const SmallModule module;
    const auto& bytes = module.bytes;
    // 3216 bytes of header and patterns, plus 32 bytes and 48 bytes for the two samples after
    // paragraph padding.
    ASSERT_EQ(bytes.size(), SAMPLE_DATA + 32 + 48);
    for (size_t i = 0; i < 17; ++i) EXPECT_EQ(bytes[SAMPLE_DATA + i], 0xFD) << i;
    for (size_t i = 17; i < 32; ++i) EXPECT_EQ(bytes[SAMPLE_DATA + i], 0) << i;
    for (size_t i = 32; i < 72; ++i) EXPECT_EQ(bytes[SAMPLE_DATA + i], 5) << i;
    for (size_t i = 72; i < 80; ++i) EXPECT_EQ(bytes[SAMPLE_DATA + i], 0) << i;
}

// The first write fails on a sample one point over MAX_SAMPLE_LENGTH. After pop_back only the
// 17-point sample is left for two instruments, so the second write fails on the missing sample.
TEST(StmWriter, RejectsSamplesThePlayerCannotAddress) {
    SmallModule module;
    module.samples[1].points.resize(MAX_SAMPLE_LENGTH + 1);
    EXPECT_THROW(write_module(module.song, module.samples), SongError);
    module.samples.pop_back();
    EXPECT_THROW(write_module(module.song, module.samples), SongError);
}

}  // namespace
}  // namespace retrace::songgen
