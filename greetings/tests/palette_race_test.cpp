// keyboard_isr stores FADE_OUT at any moment, also while palette_step uploads the colours in
// the pass that ends a fade-in state. The frame loop's change of state must not overwrite it.
#include "greetings/tests/greetings_run.h"

namespace retrace::test {
namespace {

struct RaceCase {
    const char* name;
    size_t pass;  // the pass whose palette_step leaves `handled` for `next`
    PaletteState handled, next;
};
void PrintTo(const RaceCase& c, std::ostream* out) {
    *out << c.name;
}

class PaletteRace : public testing::TestWithParam<RaceCase> {};

TEST_P(PaletteRace, SpaceDuringTheUploadOfTheLastFadeInPassIsKept) {
    const RaceCase& c = GetParam();
    const auto start = [](Machine& machine) {
        type_scan_codes(machine.keyboard(), scan_codes_for(parse_key_script("0.5:1")));
    };

    // A first run without Space finds when that pass uploads.
    Tick key_time;
    {
        Machine machine;
        RecordingGreetings greetings(machine, embedded_greetings_data());
        start(machine);
        machine.set_deadline(seconds_to_ticks(5));
        EXPECT_THROW(greetings.run(), RunStopped);
        ASSERT_GT(greetings.passes.size(), c.pass + 1);
        ASSERT_EQ(greetings.passes[c.pass - 1].palette_state, c.handled);
        ASSERT_EQ(greetings.passes[c.pass].palette_state, c.next);
        // Before the cycling starts, each pass uploads once, in palette_step.
        const Upload& upload = greetings.uploads[c.pass];
        key_time = upload.start + (upload.end - upload.start) / 2;
    }

    // The same run with Space pressed in the middle of that upload.
    Machine machine;
    RecordingGreetings greetings(machine, embedded_greetings_data());
    start(machine);
    machine.keyboard().type(key_time, Greetings::SPACE_SCAN_CODE);
    machine.keyboard().type(key_time + KEY_HOLD, Greetings::SPACE_SCAN_CODE | SCAN_RELEASE);
    machine.set_deadline(seconds_to_ticks(30));  // a lost key would never end the program
    EXPECT_THROW(greetings.run(), ProgramTerminated);

    const Upload& upload = greetings.uploads[c.pass];
    EXPECT_EQ(upload.state_at_start, c.handled);
    EXPECT_EQ(upload.state_at_end, PaletteState::FADE_OUT) << "the key came inside the upload";
    for (const Pass& pass : greetings.passes) ASSERT_NE(pass.palette_state, c.next);
    EXPECT_EQ(greetings.passes[c.pass].palette_state, PaletteState::FADE_OUT);
    EXPECT_EQ(greetings.passes.back().exit_flag, 1);
}

INSTANTIATE_TEST_SUITE_P(Transitions, PaletteRace,
                         testing::Values(RaceCase{"ToFadeToTarget", 63,
                                                  PaletteState::FADE_UP_TO_WHITE,
                                                  PaletteState::FADE_TO_TARGET},
                                         RaceCase{"ToCycling", 127, PaletteState::FADE_TO_TARGET,
                                                  PaletteState::CYCLING}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace retrace::test
