#include <algorithm>
#include <string>

#include "greetings/tests/greetings_run.h"

namespace retrace::test {
namespace {

using Rgb = std::array<uint8_t, 3>;

Rgb picture_colour(const Pass& pass, size_t k) {
    return {pass.picture_dac[3 * k], pass.picture_dac[3 * k + 1], pass.picture_dac[3 * k + 2]};
}

// Every picture entry 16k holds mask-coloured level 4k (bit 2 red, bit 1 green, bit 0 blue).
bool shows_ramp(const Pass& pass, uint8_t mask) {
    for (size_t k = 0; k < PICTURE_ENTRIES; ++k) {
        const uint8_t v = static_cast<uint8_t>(4 * k);
        const Rgb expected{static_cast<uint8_t>(mask & 4 ? v : 0),
                           static_cast<uint8_t>(mask & 2 ? v : 0),
                           static_cast<uint8_t>(mask & 1 ? v : 0)};
        if (picture_colour(pass, k) != expected) return false;
    }
    return true;
}
constexpr uint8_t GREY = 7;

bool shows_level(const Pass& pass, uint8_t level) {
    return std::all_of(pass.picture_dac.begin(), pass.picture_dac.end(),
                       [level](uint8_t v) { return v == level; });
}

void expect_text_greys_throughout(const std::vector<Pass>& passes) {
    const std::array<uint8_t, 24> greys{20, 20, 20, 24, 24, 24, 28, 28, 28, 32, 32, 32,
                                        36, 36, 36, 40, 40, 40, 44, 44, 44, 48, 48, 48};
    for (size_t i = 0; i < passes.size(); ++i) {
        ASSERT_EQ(passes[i].text_dac, greys) << "pass " << i;
    }
}

// The fade-out, from the first pass that handles it: it darkens every picture entry by one per
// frame, lasts one frame more than the largest working byte when it starts, and ends the
// program in the frame whose pass finds all 768 bytes at 0.
void expect_fade_out_to_the_end(const std::vector<Pass>& passes,
                                const std::vector<Upload>& uploads) {
    const auto first_upload = std::find_if(uploads.begin(), uploads.end(), [](const Upload& u) {
        return u.state_at_start == PaletteState::FADE_OUT;
    });
    ASSERT_NE(first_upload, uploads.end());
    const size_t fade_uploads = static_cast<size_t>(uploads.end() - first_upload);
    const auto before = std::find_if(passes.rbegin(), passes.rend(),
                                     [&](const Pass& p) { return p.when < first_upload->start; });
    ASSERT_NE(before, passes.rend());
    EXPECT_EQ(fade_uploads, before->working_max + 1u);

    const size_t first = static_cast<size_t>(passes.rend() - before);  // the first fade-out pass
    ASSERT_EQ(passes.size() - first, fade_uploads);
    for (size_t i = first + 1; i < passes.size(); ++i) {
        for (size_t b = 0; b < passes[i].picture_dac.size(); ++b) {
            const uint8_t previous = passes[i - 1].picture_dac[b];
            ASSERT_EQ(passes[i].picture_dac[b], previous ? previous - 1 : 0) << "pass " << i;
        }
        EXPECT_EQ(passes[i - 1].exit_flag, 0);
    }
    EXPECT_EQ(passes.back().exit_flag, 1);
    EXPECT_EQ(passes[passes.size() - 2].working_max, 0);
    EXPECT_TRUE(shows_level(passes.back(), 0));
}

TEST_F(GreetingsRun, FadeInShowsLevels0Then0To63ThenTheGreyRamp) {
    type("0.5:1,6:space");
    run();
    ASSERT_GT(passes().size(), 129u);
    EXPECT_TRUE(shows_level(passes()[0], 0)) << "no flash in the first frame";
    for (uint8_t level = 0; level <= 63; ++level) {
        EXPECT_TRUE(shows_level(passes()[level + 1], level)) << "pass " << level + 1;
    }
    EXPECT_EQ(passes()[63].palette_state, PaletteState::FADE_TO_TARGET);
    // FADE_TO_TARGET: 63 frames of condensing, then a pass that finds nothing to change.
    EXPECT_EQ(passes()[126].palette_state, PaletteState::FADE_TO_TARGET);
    EXPECT_EQ(passes()[127].palette_state, PaletteState::CYCLING);
    EXPECT_FALSE(shows_ramp(passes()[126], GREY));
    EXPECT_TRUE(shows_ramp(passes()[127], GREY));
}

TEST_F(GreetingsRun, FirstCycleAfter400FramesOfGreyFadesToBlue) {
    type("0.5:1");
    run_until(14);
    ASSERT_GT(passes().size(), 621u);
    // Passes count from 0: CYCLING from pass 127 on; 400 frames of waiting, then the first
    // fade-down upload shows the grey ramp still.
    for (size_t i = 128; i <= 528; ++i) ASSERT_TRUE(shows_ramp(passes()[i], GREY)) << i;
    EXPECT_FALSE(shows_ramp(passes()[529], GREY));
    EXPECT_EQ(picture_colour(passes()[529], 15), (Rgb{58, 58, 58}));
    // 31 passes of fade-down from 60 (the last finds nothing), one that sets the ramp, then
    // the fade-up: its 60th upload shows the blue ramp, and that pass ends the cycle.
    EXPECT_TRUE(shows_level(passes()[558], 0));
    EXPECT_EQ(passes()[558].cycle_phase, CyclePhase::CYCLE_SET_RAMP);
    EXPECT_EQ(passes()[559].cycle_phase, CyclePhase::CYCLE_FADE_UP);
    EXPECT_FALSE(shows_ramp(passes()[619], 1));
    EXPECT_TRUE(shows_ramp(passes()[620], 1));
    EXPECT_EQ(passes()[619].cycle_mask, 1);
    EXPECT_EQ(passes()[620].cycle_mask, 2);
    for (size_t i = 127; i < passes().size(); ++i) {
        ASSERT_EQ(picture_colour(passes()[i], 0), (Rgb{0, 0, 0})) << "pass " << i;
    }
}

TEST_F(GreetingsRun, SpaceDuringTheFadeInFadesOutFromTheCurrentLevel) {
    type("0.5:1,2.5:space,2.9:space");  // a second Space during the fade-out changes nothing
    run();
    expect_fade_out_to_the_end(passes(), greetings.uploads);
    // Up by one per frame, then down by one per frame: no jump in either direction.
    uint8_t top = 0;
    for (size_t i = 1; i < passes().size(); ++i) {
        const uint8_t level = passes()[i].picture_dac[0];
        ASSERT_TRUE(shows_level(passes()[i], level)) << "pass " << i;
        EXPECT_LE(std::abs(level - passes()[i - 1].picture_dac[0]), 1) << "pass " << i;
        top = std::max(top, level);
    }
    EXPECT_GT(top, 10);
    EXPECT_LT(top, 63);
    EXPECT_GT(ticks_to_seconds(passes().back().when), 2.9);
    expect_text_greys_throughout(passes());
}

TEST_F(GreetingsRun, SpaceDuringACycleStopsItWhereItIsAndFadesOutIn61Frames) {
    type("0.5:1,12:space");  // in the first fade-down, 11.7 s to 12.3 s
    run();
    const auto first_fade_out = std::find_if(passes().begin(), passes().end(), [](const Pass& p) {
        return p.palette_state == PaletteState::FADE_OUT;
    });
    ASSERT_NE(first_fade_out, passes().end());
    const Pass& at_space = *(first_fade_out - 1);
    EXPECT_EQ(at_space.cycle_phase, CyclePhase::CYCLE_FADE_DOWN);
    EXPECT_FALSE(at_space.cycle_waiting);
    for (auto pass = first_fade_out; pass != passes().end(); ++pass) {
        EXPECT_EQ(pass->cycle_phase, CyclePhase::CYCLE_FADE_DOWN);
        EXPECT_EQ(pass->cycle_mask, 1);
    }
    expect_fade_out_to_the_end(passes(), greetings.uploads);
    EXPECT_EQ(passes().end() - first_fade_out, 61);
    expect_text_greys_throughout(passes());
}

TEST(CycleStep, ColoursComeInTheOrderBlueGreenCyanRedMagentaYellowWhiteBlue) {
    Machine machine;
    Greetings greetings(machine, embedded_greetings_data());
    greetings.palette_state = PaletteState::CYCLING;
    greetings.working_palette = greetings.target_palette;
    for (uint8_t expected_mask : {1, 2, 3, 4, 5, 6, 7, 1}) {
        // One cycle: 400 frames of waiting, 31 of fade-down, 1 to set the ramp, 61 of fade-up.
        for (int frame = 0; frame < 493; ++frame) greetings.cycle_step();
        ASSERT_TRUE(greetings.cycle_waiting);
        for (size_t k = 0; k < PICTURE_ENTRIES; ++k) {
            const uint8_t v = static_cast<uint8_t>(4 * k);
            EXPECT_EQ(greetings.working_palette[48 * k + 0], expected_mask & 4 ? v : 0);
            EXPECT_EQ(greetings.working_palette[48 * k + 1], expected_mask & 2 ? v : 0);
            EXPECT_EQ(greetings.working_palette[48 * k + 2], expected_mask & 1 ? v : 0);
        }
        EXPECT_NE(greetings.cycle_mask, 0);
    }
}

}  // namespace
}  // namespace retrace::test
