// The committed tables equal their rules (the generator's output), and the CRTC tables give
// the display timings the tweaked modes are made for.
#include <gtest/gtest.h>

#include <algorithm>

#include "greetings/greetings.h"
#include "tools/greetingstables/greetings_tables_gen.h"

namespace retrace::test {
namespace {

std::span<const uint8_t> committed(const std::string& name) {
    const GreetingsData data = embedded_greetings_data();
    if (name == "working_palette.bin") return data.working_palette;
    if (name == "target_palette.bin") return data.target_palette;
    if (name == "crtc_table_570.bin") return data.crtc_table_570;
    if (name == "crtc_table_480.bin") return data.crtc_table_480;
    if (name == "sway_sine.bin") return data.sway_sine;
    ADD_FAILURE() << "no committed table " << name;
    return {};
}

TEST(GreetingsTables, CommittedFilesAreWhatTheGeneratorWrites) {
    for (const auto& table : greetingstables::make_greetings_tables()) {
        const std::span<const uint8_t> bytes = committed(table.name);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), table.bytes.begin(), table.bytes.end()))
            << table.name << " differs: cmake --build BUILD --target greetings_tables_asset";
    }
}

TEST(GreetingsTables, Palettes) {
    const GreetingsData data = embedded_greetings_data();
    for (size_t i = 0; i < 256; ++i) {
        const uint8_t working = static_cast<uint8_t>(4 * (i % 16));
        const uint8_t target = i % 16 == 0 ? static_cast<uint8_t>(i / 4) : working;
        for (size_t c = 0; c < 3; ++c) {
            EXPECT_EQ(data.working_palette[3 * i + c], working) << "entry " << i;
            EXPECT_EQ(data.target_palette[3 * i + c], target) << "entry " << i;
        }
    }
}

TEST(GreetingsTables, SwaySine) {
    const std::span<const uint8_t> sine = embedded_greetings_data().sway_sine;
    EXPECT_EQ(sine[0], 128);
    EXPECT_EQ(sine[11], 162);
    EXPECT_EQ(sine[12], 165);
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(sine[i] == 255, i >= 59 && i <= 69) << i;
        EXPECT_EQ(sine[i] == 1, i >= 185 && i <= 199) << i;
        EXPECT_NE(sine[i], 0);
    }
}

struct Timing {
    uint16_t vertical_total, display_end, retrace_start, blanking_start;
};

class CrtcTableFacts : public testing::TestWithParam<std::pair<const char*, Timing>> {};

// The registers as the CRTC combines them with the overflow and maximum-scan-line bits.
TEST_P(CrtcTableFacts, GiveTheTimingsOfTheMode) {
    const std::span<const uint8_t> table = committed(GetParam().first);
    ASSERT_EQ(table.size(), 34u);
    std::array<int, 0x18> value{};
    std::array<int, 0x18> position{};
    value.fill(-1);
    for (size_t i = 0; i < table.size(); i += 2) {
        ASSERT_LT(table[i], value.size());
        value[table[i]] = table[i + 1];
        position[table[i]] = static_cast<int>(i / 2);
    }
    const std::array<uint8_t, 17> order{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09,
                                        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(table[2 * i], order[i]);

    const int overflow = value[0x07], max_scan = value[0x09];
    const auto bit = [](int byte, int b) { return (byte >> b) & 1; };
    const Timing& expected = GetParam().second;
    EXPECT_EQ(value[0x06] | bit(overflow, 0) << 8 | bit(overflow, 5) << 9, expected.vertical_total);
    EXPECT_EQ(value[0x12] | bit(overflow, 1) << 8 | bit(overflow, 6) << 9, expected.display_end);
    EXPECT_EQ(value[0x10] | bit(overflow, 2) << 8 | bit(overflow, 7) << 9, expected.retrace_start);
    EXPECT_EQ(value[0x15] | bit(overflow, 3) << 8 | bit(max_scan, 5) << 9, expected.blanking_start);
    EXPECT_EQ(bit(overflow, 4) + bit(max_scan, 6), 2) << "line compare bits 8 and 9 set";
    EXPECT_EQ(max_scan & 0x1F, 0) << "one scan line per pixel row";
    EXPECT_EQ(value[0x01], 89) << "90 displayed character clocks";
    EXPECT_EQ(value[0x00] + 5, 112) << "of 112";
    EXPECT_EQ(value[0x13], 45) << "90-byte lines";
    EXPECT_EQ(value[0x14], 0x00);
    EXPECT_EQ(value[0x17], 0xE3);
    EXPECT_TRUE(value[0x11] & 0x80) << "registers 0-7 write-protected again";
    for (int r = 0; r <= 7; ++r) EXPECT_LT(position[r], position[0x11]);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CrtcTableFacts,
    testing::Values(std::pair{"crtc_table_570.bin", Timing{0x250, 0x3FF, 0x1FF, 0x3FF}},
                    std::pair{"crtc_table_480.bin", Timing{0x20D, 0x1DF, 0x1EA, 0x1E7}}),
    [](const auto& info) { return std::string(info.param.first).substr(0, 14); });

}  // namespace
}  // namespace retrace::test
