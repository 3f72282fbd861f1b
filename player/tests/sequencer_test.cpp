/*
 * Drives a PlayerEngine tick by tick over hand-built modules to check the sequencer. It covers
 * walking the order list, decoding a row on the first of each row's five ticks, jump, break and
 * speed commands, starting notes and volumes, and the slide, portamento and arpeggio effects on
 * the four ticks after each decode. RowLog hooks row_observer to record each decoded position.
 * NoteFixture and effect_ticks give the state after a chosen cell in row 1. The sequencer stages
 * voice settings, and the mixer fields read here change only when those settings are published.
 */
#include <gtest/gtest.h>

#include <vector>

#include "player/tests/player_fixture.h"

namespace retrace {
namespace {

using testing::CellSpec;
using testing::started_engine;
using testing::TestModule;

// One decoded position as the row observer reports it. The defaulted equality and the stream
// operator let EXPECT_EQ compare and print it.
struct DecodedRow {
    uint16_t order;
    uint8_t pattern, row;
    bool operator==(const DecodedRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DecodedRow& r) {
    return out << "order " << r.order << " pattern " << int(r.pattern) << " row " << int(r.row);
}

// Records every row that start_row decodes.
struct RowLog {
    // The observer keeps a plain function plus a pointer to this RowLog, so the log must stay at
    // its address for as long as the engine may call it.
    explicit RowLog(PlayerEngine& engine) {
        engine.row_observer = {[](void* log, uint16_t order, uint8_t pattern, uint8_t row) {
                                   static_cast<RowLog*>(log)->rows.push_back({order, pattern, row});
                               },
                               this};
    }
    std::vector<DecodedRow> rows;
};

// The first tick decodes, so rows × TICKS_PER_ROW ticks decode exactly that many rows and leave
// the next decode one tick away.
void run_rows(PlayerEngine& engine, int rows) {
    for (int tick = 0; tick < rows * TICKS_PER_ROW; ++tick) engine.player_tick();
}

TEST(Sequencer, WalksTheOrderListAndStartsOverAtTheEndMarker) {
    TestModule module(3);
    // Entries 0 to 2 name patterns 1, 0 and 2, and order() writes the end marker into every entry
    // after them.
    module.order({1, 0, 2});
    PlayerEngine engine = started_engine(module);
    RowLog log(engine);
    run_rows(engine, 3 * 64 + 2);

    ASSERT_EQ(log.rows.size(), 3u * 64 + 2);
    const uint8_t patterns[] = {1, 0, 2};
    for (int i = 0; i < 3 * 64; ++i) {
        EXPECT_EQ(log.rows[i], (DecodedRow{uint16_t(i / 64), patterns[i / 64], uint8_t(i % 64)}));
    }
    EXPECT_EQ(log.rows[192], (DecodedRow{0, 1, 0}));
    EXPECT_EQ(log.rows[193], (DecodedRow{0, 1, 1}));
}

TEST(Sequencer, EachRowIsFiveTicksAndTheFirstTickDecodes) {
    TestModule module(1);
    module.order({0});
    PlayerEngine engine = started_engine(module);
    RowLog log(engine);
    engine.player_tick();  // the first interrupt's tick decodes row 0 at once
    EXPECT_EQ(log.rows.size(), 1u);
    EXPECT_EQ(engine.state.order_position, 0);
    EXPECT_EQ(engine.state.row_offset, 16);     // names the next row while row 0 sounds
    EXPECT_EQ(engine.state.samples_left, 200);  // the header's tempo byte plays no part
    // Ticks 2 to 5 of the row decode nothing, and the sixth tick starts row 1.
    for (int tick = 0; tick < 4; ++tick) engine.player_tick();
    EXPECT_EQ(log.rows.size(), 1u);
    engine.player_tick();
    EXPECT_EQ(log.rows.size(), 2u);
}

TEST(Sequencer, JumpsAndBreaks) {
    struct Case {
        const char* name;
        std::vector<CellSpec> cells;  // channels 1 to 4 of row 5 of entry 0
        DecodedRow next;
    };
    // All cells go in row 5 of entry 0. Command 3 breaks to the next entry whatever its parameter,
    // and command 2 jumps to the entry it names. A target at the end marker or past entry 127 goes
    // to entry 0. A later channel's jump overrides an earlier one, and a jump beats a break in
    // either channel order.
    const std::vector<Case> cases = {
        {"break ignores its parameter", {{.command = 3, .parameter = 0x20}}, {1, 1, 0}},
        {"jump 0 goes to entry 0", {{.command = 2, .parameter = 0}}, {0, 0, 0}},
        {"jump 2", {{}, {.command = 2, .parameter = 2}}, {2, 2, 0}},
        {"jump to the end marker goes to entry 0", {{.command = 2, .parameter = 3}}, {0, 0, 0}},
        {"jump to entry 128 goes to entry 0", {{.command = 2, .parameter = 128}}, {0, 0, 0}},
        {"jump to entry 255 goes to entry 0", {{.command = 2, .parameter = 255}}, {0, 0, 0}},
        {"the last jump wins",
         {{.command = 2, .parameter = 1}, {}, {.command = 2, .parameter = 2}},
         {2, 2, 0}},
        {"jump then break", {{.command = 2, .parameter = 2}, {.command = 3}}, {2, 2, 0}},
        {"break then jump", {{.command = 3}, {}, {}, {.command = 2, .parameter = 2}}, {2, 2, 0}},
    };
    for (const Case& c : cases) {
        TestModule module(3);
        module.order({0, 1, 2});
        for (uint8_t channel = 0; channel < c.cells.size(); ++channel) {
            module.cell(0, 5, channel, c.cells[channel]);
        }
        PlayerEngine engine = started_engine(module);
        RowLog log(engine);
        run_rows(engine, 7);
        EXPECT_EQ(log.rows[5], (DecodedRow{0, 0, 5})) << c.name;
        EXPECT_EQ(log.rows[6], c.next) << c.name;
    }
}

TEST(Sequencer, AnOrderListWithoutEndMarkerWrapsAfterEntry127) {
    TestModule module(2);
    // All 128 entries name a pattern, entry 127 the second one, so the list has no end marker. The
    // jump in row 0 goes straight to entry 127.
    for (int entry = 0; entry < 128; ++entry) module.order_entry(entry, entry == 127 ? 1 : 0);
    module.cell(0, 0, 0, {.command = 2, .parameter = 127});
    PlayerEngine engine = started_engine(module);
    RowLog log(engine);
    run_rows(engine, 66);
    EXPECT_EQ(log.rows[1], (DecodedRow{127, 1, 0}));
    EXPECT_EQ(log.rows[64], (DecodedRow{127, 1, 63}));
    // After entry 127's 64 rows the position wraps to entry 0 even without an end marker.
    EXPECT_EQ(log.rows[65], (DecodedRow{0, 0, 0}));
}

TEST(Sequencer, APatternBeyondTheImagePlaysSilence) {
    TestModule module(1);
    module.order({0, 200});
    const uint8_t data[16] = {0x40};
    // A note at volume 64 sounds on channel 1 in the last row of entry 0. The next row, read from
    // pattern 200 outside the one-pattern image, must be what silences it.
    module.sample(1, data, 0, 16).cell(0, 63, 0, {.note = 0x20, .instrument = 1, .volume = 64});
    PlayerEngine engine = started_engine(module);
    RowLog log(engine);
    run_rows(engine, 65);
    EXPECT_EQ(log.rows[64], (DecodedRow{1, 200, 0}));
    EXPECT_EQ(engine.voices[0].mixer.volume, 0);  // its cells read as zero bytes
    EXPECT_EQ(engine.mix_voices(), 0x80);
}

TEST(Sequencer, SetSpeed) {
    struct Case {
        const char* name;
        std::vector<CellSpec> cells;
        uint16_t samples_per_tick;
    };
    // The expected tick length is twice the parameter: 0x60 (96) gives 192, 255 gives 510 and 0
    // gives a zero tick length. When two channels set it, channel 2 beats channel 4.
    const std::vector<Case> cases = {
        {"0x60", {{.command = 1, .parameter = 0x60}}, 192},
        {"255", {{.command = 1, .parameter = 255}}, 510},
        {"100 is the default", {{.command = 1, .parameter = 100}}, 200},
        {"0", {{.command = 1, .parameter = 0}}, 0},
        {"the lowest channel wins",
         {{}, {.command = 1, .parameter = 0x60}, {}, {.command = 1, .parameter = 255}},
         192},
    };
    for (const Case& c : cases) {
        TestModule module(1);
        module.order({0});
        for (uint8_t channel = 0; channel < c.cells.size(); ++channel) {
            module.cell(0, 1, channel, c.cells[channel]);
        }
        PlayerEngine engine = started_engine(module);
        // One row's five ticks leave the speed cell in row 1 still undecoded, so the default
        // length holds.
        run_rows(engine, 1);
        EXPECT_EQ(engine.state.samples_per_tick, 200) << c.name;
        engine.player_tick();  // row 1
        EXPECT_EQ(engine.state.samples_per_tick, c.samples_per_tick) << c.name;
        EXPECT_EQ(engine.state.samples_left, c.samples_per_tick) << c.name;
        // The flag is clear once the decoding tick returns, while the length it chose stays.
        EXPECT_FALSE(engine.state.speed_set);
        run_rows(engine, 1);  // row 2 keeps the speed, and so do the later ticks
        EXPECT_EQ(engine.state.samples_per_tick, c.samples_per_tick) << c.name;
        EXPECT_EQ(engine.state.samples_left, c.samples_per_tick) << c.name;
    }
}

// A module whose instrument 1 is a 100-byte one-shot at default volume 40 and instrument 2 a
// 200-byte sample looping from 50 to 150 at default volume 20; channel 1 plays row 0, then
// the cell under test in row 1.
struct NoteFixture {
    // Row 0 leaves channel 1 on instrument 2 at volume 33 with note 0x30 (period 2135), which the
    // cases with instrument 0 or no note inherit.
    explicit NoteFixture(const CellSpec& second) : module(1) {
        const std::vector<uint8_t> one(100, 0x10), two(200, 0x20);
        module.order({0})
            .sample(1, one, 0, NO_LOOP, 40)
            .sample(2, two, 50, 150, 20)
            .cell(0, 0, 0, {.note = 0x30, .instrument = 2, .volume = 33})
            .cell(0, 1, 0, second);
    }
    PlayerEngine play() {
        PlayerEngine engine = started_engine(module);
        run_rows(engine, 1);
        // Setting position 77, fraction 0x1234 just before row 1 decodes shows which cases restart
        // the sample, and that the fraction survives either way.
        engine.voices[0].position = 77 << 16 | 0x1234;
        engine.player_tick();
        return engine;
    }
    TestModule module;
};

TEST(Sequencer, NotesAndVolumes) {
    // With one pattern the first sample starts right after it. Instrument 1's 100 bytes round up
    // to 112, so instrument 2 starts 112 bytes later.
    const uint32_t first_sample = PATTERNS_OFFSET + PATTERN_SIZE;
    struct Case {
        const char* name;
        CellSpec cell;
        uint8_t volume;
        uint16_t period, end, loop_end;
        uint32_t sample_start;
        uint16_t position;
    };
    // With instrument 0, instrument 2's loop and start stay, and a volume above 64 means none.
    // Volume 65 packs byte 1 as 1 and keeps 33, while 66 packs it as 2 and gives instrument 1's
    // default of 40. Note bytes 0x80 and up restart the sample with period 0.
    const std::vector<Case> cases = {
        {"instrument 1 at its default volume",
         {.note = 0x20, .instrument = 1},
         40,
         4270,
         100,
         NO_LOOP,
         first_sample,
         0},
        {"a looping instrument ends at its loop end",
         {.note = 0x20, .instrument = 2},
         20,
         4270,
         150,
         150,
         first_sample + 112,
         0},
        {"a volume in the cell",
         {.note = 0x21, .instrument = 1, .volume = 30},
         30,
         4003,
         100,
         NO_LOOP,
         first_sample,
         0},
        {"volume 0",
         {.note = 0x21, .instrument = 1, .volume = 0},
         0,
         4003,
         100,
         NO_LOOP,
         first_sample,
         0},
        {"instrument 0, byte 1 = 1: same sample from its start, same volume",
         {.note = 0x10},
         33,
         8540,
         150,
         150,
         first_sample + 112,
         0},
        {"instrument 0, no volume, byte 1 = 2: the first instrument's default volume",
         {.note = 0x10, .volume = 66},
         40,
         8540,
         150,
         150,
         first_sample + 112,
         0},
        {"instrument 0 with a volume",
         {.note = 0x10, .volume = 12},
         12,
         8540,
         150,
         150,
         first_sample + 112,
         0},
        {"no note, a volume", {.volume = 50}, 50, 2135, 150, 150, first_sample + 112, 77},
        {"no note, no volume", {}, 33, 2135, 150, 150, first_sample + 112, 77},
        {"volume 40 with a volume slide",
         {.volume = 40, .command = 4, .parameter = 0x0F},
         40,
         2135,
         150,
         150,
         first_sample + 112,
         77},
        {"note bytes past the table have period 0",
         {.note = 0x80, .instrument = 1},
         40,
         0,
         100,
         NO_LOOP,
         first_sample,
         0},
        {"note 0xFE", {.note = 0xFE, .instrument = 1}, 40, 0, 100, NO_LOOP, first_sample, 0},
    };
    for (const Case& c : cases) {
        NoteFixture fixture(c.cell);
        PlayerEngine engine = fixture.play();
        const VoiceState& voice = engine.voices[0];
        EXPECT_EQ(voice.mixer.volume, c.volume) << c.name;
        EXPECT_EQ(engine.channels[0].period, c.period) << c.name;
        // fixed() is the same 16.16 value built elsewhere as integer << 16 | fraction.
        const Step step = period_to_step(c.period, MIX_RATE);
        EXPECT_EQ(voice.mixer.step, step.fixed()) << c.name;
        EXPECT_EQ(voice.mixer.end, c.end) << c.name;
        EXPECT_EQ(voice.loop_end, c.loop_end) << c.name;
        EXPECT_EQ(voice.sample_start, c.sample_start) << c.name;
        // Only a new note moves the integer position to 0; without one it stays at 77.
        EXPECT_EQ(voice.position_integer(), c.position) << c.name;
        EXPECT_EQ(voice.position_fraction(), 0x1234) << c.name;  // a note keeps the fraction
    }
}

// The published setting of channel 1's voice after each of the row's four effect ticks.
std::vector<int> effect_ticks(const CellSpec& cell, int (*setting)(const PlayerEngine&)) {
    // fixture.play returns with row 1 just decoded, so the four ticks here are its effect ticks
    // and come before row 2's decode.
    NoteFixture fixture(cell);
    PlayerEngine engine = fixture.play();
    std::vector<int> values;
    for (int tick = 0; tick < 4; ++tick) {
        engine.player_tick();
        values.push_back(setting(engine));
    }
    return values;
}

TEST(Sequencer, VolumeSlide) {
    struct Case {
        uint8_t start, parameter;
        std::vector<int> volumes;
    };
    // A nonzero low nibble slides down by that amount each effect tick and the high nibble is then
    // ignored, so 0x12 and 0xF1 go down by 2 and 1. Otherwise the high nibble slides up. The
    // volume stays within 0 to 64.
    for (const Case& c : std::initializer_list<Case>{{40, 0x0F, {25, 10, 0, 0}},
                                                     {62, 0x10, {63, 64, 64, 64}},
                                                     {10, 0x12, {8, 6, 4, 2}},
                                                     {30, 0x00, {30, 30, 30, 30}},
                                                     {60, 0xF0, {64, 64, 64, 64}},
                                                     {3, 0xF1, {2, 1, 0, 0}}}) {
        const CellSpec cell{.volume = c.start, .command = 4, .parameter = c.parameter};
        EXPECT_EQ(
            effect_ticks(cell, [](const PlayerEngine& e) { return int(e.voices[0].mixer.volume); }),
            c.volumes)
            << "parameter " << int(c.parameter);
    }
}

TEST(Sequencer, PortamentoMovesThePeriodTenPerUnitAndTick) {
    struct Case {
        CellSpec cell;
        std::vector<int> periods;
    };
    // Command 6 lowers the period and command 5 raises it, by ten times the parameter each tick,
    // wrapping in 16 bits. So 569 for note 0x4B minus 2550 becomes 63,555, and 17080 for note 0x00
    // plus 2550 gives 19,630.
    for (const Case& c : std::initializer_list<Case>{
             {{.note = 0x20, .command = 6, .parameter = 1}, {4260, 4250, 4240, 4230}},
             {{.note = 0x20, .command = 5, .parameter = 2}, {4290, 4310, 4330, 4350}},
             {{.note = 0x4B, .command = 6, .parameter = 3}, {539, 509, 479, 449}},
             {{.note = 0x4B, .command = 6, .parameter = 255}, {63555, 61005, 58455, 55905}},
             {{.note = 0x00, .command = 5, .parameter = 255}, {19630, 22180, 24730, 27280}}}) {
        const auto period = [](const PlayerEngine& e) { return int(e.channels[0].period); };
        const auto step = [](const PlayerEngine& e) { return int(e.voices[0].mixer.step); };
        const std::vector<int> periods = effect_ticks(c.cell, period);
        EXPECT_EQ(periods, c.periods);
        std::vector<int> expected_steps;
        for (int p : periods) {
            const Step s = period_to_step(static_cast<uint16_t>(p), MIX_RATE);
            expected_steps.push_back(s.integer << 16 | s.fraction);
        }
        EXPECT_EQ(effect_ticks(c.cell, step), expected_steps);
    }
}

TEST(Sequencer, PortamentoKeepsThePeriodReachedIntoTheNextRow) {
    TestModule module(1);
    module.order({0})
        .cell(0, 0, 0, {.note = 0x20, .command = 6, .parameter = 1})
        .cell(0, 1, 0, {.command = 6, .parameter = 1});
    PlayerEngine engine = started_engine(module);
    // Row 0's four effect ticks take 4270 to 4230, and row 1 has no note to reset it, so its four
    // more reach 4190. The decoding ticks move nothing.
    run_rows(engine, 2);
    EXPECT_EQ(engine.channels[0].period, 4270 - 80);
}

TEST(Sequencer, ArpeggioPlaysHighNibbleLowNibbleZeroHigh) {
    struct Case {
        uint8_t note, parameter;
        std::vector<uint16_t> notes;  // 0x100: a period-0 index past the table
    };
    // Effect ticks add the high nibble, then the low nibble, then nothing, then the high nibble
    // again to the semitone. A sum of 12 or more drops 12 once and raises the octave, so 0x1B plus
    // 3 is 0x22 and 0xF5 plus 10 is 0x103.
    for (const Case& c : std::initializer_list<Case>{
             {0x1B, 0x37, {0x22, 0x26, 0x1B, 0x22}},
             {0x0B, 0xF0, {0x1E, 0x0B, 0x0B, 0x1E}},  // semitone 26 wraps once to 14
             {0x4B, 0x10, {0x50, 0x4B, 0x4B, 0x50}},
             {0x30, 0x0C, {0x30, 0x40, 0x30, 0x30}},
             {0xF5, 0xA0, {0x103, 0xF5, 0xF5, 0x103}}}) {
        const CellSpec cell{
            .note = c.note, .instrument = 1, .command = 10, .parameter = c.parameter};
        const auto step = [](const PlayerEngine& e) { return int(e.voices[0].mixer.step); };
        std::vector<int> expected;
        for (uint16_t note : c.notes) {
            // Notes past the table's 128 entries, such as 0x103, have period 0.
            const uint16_t period =
                note < 0x80 ? PlayerTables(testing::player_tables()).note_table.period(note) : 0;
            const Step s = period_to_step(period, MIX_RATE);
            expected.push_back(s.integer << 16 | s.fraction);
        }
        EXPECT_EQ(effect_ticks(cell, step), expected) << "note " << int(c.note);
        // The channel's period stays the note's own through the row's four arpeggio ticks.
        NoteFixture fixture(cell);
        PlayerEngine engine = fixture.play();
        // Ticks 2 to 5 of row 1 are its four arpeggio ticks, which leaves the next tick to decode
        // row 2.
        for (int tick = 1; tick < TICKS_PER_ROW; ++tick) engine.player_tick();
        EXPECT_EQ(engine.state.ticks_left, 1);
        EXPECT_EQ(engine.channels[0].note, c.note);
        EXPECT_EQ(engine.channels[0].period,
                  PlayerTables(testing::player_tables()).note_table.period(c.note))
            << "note " << int(c.note);
    }
}

TEST(Sequencer, TickEffectsPublishOnlyTheVoicesTheyChange) {
    TestModule module(1);
    // Only channel 2 has an effect: volume 20 sliding down by 1 on each effect tick.
    module.order({0}).cell(0, 0, 1, {.volume = 20, .command = 4, .parameter = 0x01});
    PlayerEngine engine = started_engine(module);
    engine.player_tick();
    engine.voices[0].staged.volume = 50;  // staged but unchanged: waits for the next row
    engine.player_tick();
    EXPECT_EQ(engine.voices[0].mixer.volume, 0);
    // The slide publishes voice 1 at 19, while voice 0's staged 50 is left unpublished.
    EXPECT_EQ(engine.voices[1].mixer.volume, 19);
    for (int tick = 0; tick < 4; ++tick) engine.player_tick();
    // Decoding row 1 publishes every staged setting, which brings voice 0 to 50. Voice 1 stopped
    // at 16 after four slides.
    EXPECT_EQ(engine.voices[0].mixer.volume, 50);
    EXPECT_EQ(engine.voices[1].mixer.volume, 16);
    EXPECT_EQ(engine.channels[1].tick_command, RowCommand::NONE);  // a new row clears the commands
}

}  // namespace
}  // namespace retrace
