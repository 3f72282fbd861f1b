#include <algorithm>
#include <string>

#include "greetings/tests/greetings_run.h"
#include "platform/vga/default_palettes.h"

namespace retrace::test {
namespace {

struct TitleKeyCase {
    const char* name;
    const char* key;
    bool key_2;
};
void PrintTo(const TitleKeyCase& c, std::ostream* out) {
    *out << c.name;
}

class TitleKey : public GreetingsRun, public testing::WithParamInterface<TitleKeyCase> {};

// A key other than Space during the effect ('x' at 2.5 s) changes nothing and stays nowhere:
// the fade-out starts with the first frame after Space, at 3 s.
TEST_P(TitleKey, ChoosesTheDisplaySettingsThenTheEffectEndsOnSpace) {
    type(std::string("0.5:") + GetParam().key + ",2.5:x,3:space");
    run();
    ASSERT_FALSE(passes().empty());
    EXPECT_LT(ticks_to_seconds(passes().front().when), 2.5);
    const auto fade_out = std::find_if(passes().begin(), passes().end(), [](const Pass& pass) {
        return pass.palette_state == PaletteState::FADE_OUT;
    });
    ASSERT_NE(fade_out, passes().end());
    EXPECT_GT(ticks_to_seconds(fade_out->when), 3.0);
    EXPECT_LT(ticks_to_seconds(fade_out->when), 3.0 + 1.5 / passes().front().frames_per_second);

    const DisplaySettings& expected =
        GetParam().key_2 ? greetings.key_2_settings : greetings.default_settings;
    const DisplaySettings& chosen = greetings.display_settings;
    EXPECT_EQ(chosen.crtc_table.data(), expected.crtc_table.data());
    EXPECT_EQ(chosen.start_address, expected.start_address);
    EXPECT_EQ(chosen.picture_offset, expected.picture_offset);
    EXPECT_EQ(chosen.sway_shift, expected.sway_shift);
    EXPECT_EQ(chosen.sway_row, expected.sway_row);  // the sway never started
    EXPECT_EQ(passes().front().start_address, expected.start_address);
    EXPECT_NEAR(passes().front().frames_per_second, GetParam().key_2 ? HZ_480 : HZ_570, 1e-6);

    // The effect ran from its first frame to the end of the fade-out; only Space reached it.
    EXPECT_EQ(passes().back().exit_flag, 1);
    EXPECT_EQ(passes().back().palette_state, PaletteState::FADE_OUT);
    EXPECT_EQ(machine.bios().buffered_keys(), 0u);
    expect_machine_put_back();
    EXPECT_EQ(machine.dos().return_code(), BIOS_MODE_13H);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TitleKey,
    testing::Values(TitleKeyCase{"one", "1", false}, TitleKeyCase{"two", "2", true},
                    TitleKeyCase{"letter", "a", false}, TitleKeyCase{"enter", "enter", false},
                    TitleKeyCase{"f1", "f1", false}, TitleKeyCase{"space", "space", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplaySettings, KeyTwoValues) {
    Machine machine;
    const Greetings greetings(machine, embedded_greetings_data());
    const DisplaySettings& d = greetings.default_settings;
    const DisplaySettings& k = greetings.key_2_settings;
    EXPECT_EQ(d.crtc_table.data(), greetings.crtc_table_570.data());
    EXPECT_EQ(k.crtc_table.data(), greetings.crtc_table_480.data());
    EXPECT_EQ((std::array{d.sway_row, d.sway_shift}), (std::array<uint8_t, 2>{40, 2}));
    EXPECT_EQ((std::array{k.sway_row, k.sway_shift}), (std::array<uint8_t, 2>{70, 1}));
    EXPECT_EQ((std::array{d.start_address, d.picture_offset}),
              (std::array<uint16_t, 2>{3600, 4500}));
    EXPECT_EQ((std::array{k.start_address, k.picture_offset}),
              (std::array<uint16_t, 2>{6300, 900}));
}

TEST_F(GreetingsRun, KeyThreeStopsTheMusicAndEndsWithoutTouchingTheKeyboardVector) {
    type("2:3");
    run();
    EXPECT_TRUE(passes().empty());
    EXPECT_FALSE(watch.keyboard_vector_replaced);
    expect_machine_put_back();
    EXPECT_EQ(machine.dos().return_code(), 0);
    // The mode set after the key cleared the title away and brought the default colours back.
    for (int plane = 0; plane < 4; ++plane) {
        for (uint32_t offset = 0; offset < Vga::PLANE_SIZE; ++offset) {
            ASSERT_EQ(machine.vga().plane_byte(plane, static_cast<uint16_t>(offset)), 0)
                << "plane " << plane << " offset " << offset;
        }
    }
    EXPECT_EQ(machine.vga().dac(), default_256_colour_palette());

    // The music played under the title, at 8000 Hz, and is silent now.
    const uint64_t played = machine.sound_bytes();
    EXPECT_NEAR(static_cast<double>(played), 2.0 * 1'193'182 / 149, 200);
    machine.advance(seconds_to_ticks(1));
    EXPECT_EQ(machine.sound_bytes(), played);
}

TEST(GreetingsData, PiecesOfTheWrongSizeAreRefused) {
    Machine machine;
    GreetingsData data = embedded_greetings_data();
    data.sway_sine = data.sway_sine.first(255);
    EXPECT_THROW(Greetings(machine, data), std::invalid_argument);

    const std::array<uint8_t, 3> no_end_marker{'A', 'B', 'C'};
    data = embedded_greetings_data();
    data.scroll_text = no_end_marker;
    EXPECT_THROW(Greetings(machine, data), std::invalid_argument);
}

}  // namespace
}  // namespace retrace::test
