#include "tools/songgen/note_name.h"

#include <gtest/gtest.h>

#include "tools/songgen/song_error.h"

namespace retrace::songgen {
namespace {

TEST(NoteName, ReadsTrackerStyleNamesAtConcertPitch) {
    const struct {
        const char* text;
        std::optional<int> semitones;
    } cases[] = {
        {"C-0", 0},  {"C#4", 49}, {"B-6", 83},  {"A-4", 57}, {"E#4", {}}, {"B#2", {}},
        {"c-4", {}}, {"C-", {}},  {"C-10", {}}, {"H-4", {}}, {"C_4", {}}, {".", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_note_name(c.text), c.semitones) << c.text;
}

TEST(NoteName, MapsConcertPitchToModuleNotesByTheSamplesCycle) {
    const struct {
        int concert;
        int cycle;
        uint8_t note;
    } cases[] = {
        {48, 32, 0x20},  // middle C on a 32-point cycle plays at C in octave 2
        {83, 32, 0x4B},  // B-6: the top of the note table
        {24, 32, 0x00},  // C-2: the bottom
        {36, 64, 0x20},  // a 64-point cycle sounds an octave lower
        {60, 16, 0x20},  // a 16-point cycle an octave higher
        {57, 32, 0x29},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(module_note(c.concert, c.cycle), c.note) << c.concert << " on " << c.cycle;
    }
}

TEST(NoteName, RejectsNotesOutsideTheFiveOctaves) {
    EXPECT_THROW(module_note(23, 32), SongError);   // B-1
    EXPECT_THROW(module_note(84, 32), SongError);   // C-7
    EXPECT_THROW(module_note(60, 128), SongError);  // C-5 on a 128-point cycle
}

TEST(NoteName, SupportsPowerOfTwoCyclesFrom16To256) {
    for (int cycle : {16, 32, 64, 128, 256}) EXPECT_TRUE(is_supported_cycle(cycle)) << cycle;
    for (int cycle : {8, 24, 48, 512, 0}) EXPECT_FALSE(is_supported_cycle(cycle)) << cycle;
}

}  // namespace
}  // namespace retrace::songgen
