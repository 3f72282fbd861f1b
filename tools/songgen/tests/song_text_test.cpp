/*
 * Tests parse_song, which reads song text (title, instrument, define, pattern, channel-row and
 * order lines) into a Song. The helpers wrap one channel's text in a fixed instrument list, one
 * pattern and an order line, then read back the note or instrument of the first rows of channel 1
 * (index 0) of pattern 0. The cases cover expanding groups, repeats, definitions and bar lines;
 * carrying the chosen instrument across lines; '#' comments; header values; error messages; and
 * count limits.
 */
#include "tools/songgen/song_text.h"

#include <gtest/gtest.h>

#include <string>

namespace retrace::songgen {
namespace {

// Cells number instruments from 1 in the order they are declared here (kick 1, hat 2, lead 3, bass
// 4), and 0 means no instrument, as the expected values below show.
constexpr const char* INSTRUMENTS =
    "instrument kick kick\n"
    "instrument hat hat volume=30\n"
    "instrument lead tone note=D-4\n"
    "instrument bass tone cycle=64\n";

// A song of one pattern whose channel 1 holds `rows`.
Song song_with_channel_one(const std::string& rows, const std::string& defines = "") {
    // Each channel must come to exactly 64 rows, so callers pad with a ".*N" repeat. The order
    // line is needed because a song without one is rejected with "no order list".
    return parse_song(std::string(INSTRUMENTS) + defines + "pattern p\n1 " + rows + "\norder p\n");
}

// Reads channel index 0 of pattern 0, so count must not exceed the 64 rows of a pattern.
std::vector<uint8_t> first_notes(const Song& song, int count) {
    std::vector<uint8_t> notes;
    for (int row = 0; row < count; ++row) notes.push_back(song.patterns[0].rows[row][0].note);
    return notes;
}

std::vector<uint8_t> first_instruments(const Song& song, int count) {
    std::vector<uint8_t> numbers;
    for (int row = 0; row < count; ++row) {
        numbers.push_back(song.patterns[0].rows[row][0].instrument);
    }
    return numbers;
}

// Every case expands to exactly 64 rows. For example, "((kick .)*2 hat)*2" gives kick . kick . hat
// twice, which is 10 rows, and ".*54" fills the rest. Bar lines add no rows, so "hat*3 | kick |
// .*60" is 3 + 1 + 60.
TEST(SongText, ExpandsGroupsRepeatsDefinitionsAndBarLines) {
    const struct {
        const char* rows;
        std::vector<uint8_t> instruments;  // of the first rows of channel 1
    } cases[] = {
        {"kick hat . kick .*60", {1, 2, 0, 1, 0}},
        {"(kick hat)*2 .*60", {1, 2, 1, 2, 0}},
        {"((kick .)*2 hat)*2 .*54", {1, 0, 1, 0, 2, 1, 0, 1, 0, 2, 0}},
        {"hat*3 | kick | .*60", {2, 2, 2, 1, 0}},
        {"$two $two .*60", {1, 2, 1, 2, 0}},
        {"$four .*60", {1, 2, 1, 2, 0}},
        {"(kick)*64", {1, 1, 1}},
    };
    for (const auto& c : cases) {
        // Both definitions are passed to every case, used or not; $four shows that a definition
        // may expand another one.
        const Song song =
            song_with_channel_one(c.rows, "define two kick hat\ndefine four $two $two\n");
        EXPECT_EQ(first_instruments(song, static_cast<int>(c.instruments.size())), c.instruments)
            << c.rows;
    }
}

TEST(SongText, ChosenInstrumentCarriesAcrossLinesOfTheSameChannel) {
    // Two lines for the same channel follow on from each other. The first line gives 32 rows,
    // since @lead takes no row: C-4, D-4 and 30 dots. The second gives E-4, the riff's two notes,
    // G-4 and 28 dots.
    const Song song = parse_song(std::string(INSTRUMENTS) +
                                 "define riff @bass A-2 C-3\n"
                                 "pattern p\n"
                                 "1 @lead C-4 D-4 .*30\n"
                                 "1 E-4 $riff G-4 .*28\n"
                                 "order p\n");
    // Row 2 is the first '.', which holds NO_NOTE.
    EXPECT_EQ(first_notes(song, 3), (std::vector<uint8_t>{0x20, 0x22, NO_NOTE}));
    const auto& rows = song.patterns[0].rows;
    // Row 32 is the first row of the second line.
    EXPECT_EQ(rows[32][0].note, 0x24);
    // No instrument is named on the second line before E-4, so it keeps lead, chosen on the first
    // line.
    EXPECT_EQ(rows[32][0].instrument, 3);
    EXPECT_EQ(rows[33][0].note, 0x19);     // A-2 on the bass
    EXPECT_EQ(rows[35][0].instrument, 4);  // G-4 stays on the bass chosen inside the riff
    EXPECT_EQ(rows[35][0].note, 0x37);
}

TEST(SongText, SharpsAreNotComments) {
    // The line comes to 64 rows only if the text after the lone '#' is dropped while G#4 is read
    // as a note; if G#5 were read, the channel would have 65 rows and parsing would throw.
    const Song song = song_with_channel_one("@lead G#4 .*63   # a comment with G#5");
    EXPECT_EQ(song.patterns[0].rows[0][0].note, 0x28);
}

// Title spacing collapses to single spaces. A second order line appends to the first. Patterns are
// numbered by definition order (a is 0, b is 1), so "order b a" then "order b" gives {1, 0, 1}.
TEST(SongText, ReadsInstrumentsTitleAndOrder) {
    const Song song = parse_song(std::string("title  Two  words\n") + INSTRUMENTS +
                                 "pattern a\n1 .*64\npattern b\n2 kick*64\n"
                                 "order b a\norder b\n");
    EXPECT_EQ(song.title, "Two words");
    ASSERT_EQ(song.instruments.size(), 4u);
    // kick sets no volume, so it shows the default of 64.
    EXPECT_EQ(song.instruments[0].default_volume, 64);
    EXPECT_EQ(song.instruments[1].default_volume, 30);
    EXPECT_EQ(song.instruments[2].hit_note, 0x22);  // note=D-4
    EXPECT_EQ(song.instruments[3].cycle, 64);
    EXPECT_EQ(song.instruments[3].recipe.kind(), "tone");
    EXPECT_EQ(song.order, (std::vector<uint8_t>{1, 0, 1}));
    // Channel 2 in the text is index 1 in the rows.
    EXPECT_EQ(song.patterns[1].rows[63][1].instrument, 1);
    EXPECT_EQ(song.patterns[1].rows[0][0], Cell{});  // an unwritten channel stays empty
}

TEST(SongText, ReportsMistakesWithTheirLine) {
    const struct {
        std::string source;
        const char* complaint;
    } cases[] = {
        {"pattern p\n1 .*63\norder p\n", "line 3: pattern p channel 1 has 63 rows, not 64"},
        {"pattern p\n1 .*65\norder p\n", "has 65 rows"},
        {"pattern p\n1 .*64\norder q\n", "order names unknown pattern q"},
        {"pattern p\n1 .*64\n", "no order list"},
        {"pattern p\n1 .*64\npattern p\n", "line 3: pattern p defined twice"},
        {"1 .*64\n", "line 1: channel rows outside a pattern"},
        {"pattern p\n1 (. .*64\n", "'(' without ')'"},
        {"pattern p\n1 . .)*2\n", "')' without '('"},
        {"pattern p\n1 (.)x2\n", "bad group end"},
        {"pattern p\n1 .*0\n", "bad repeat count"},
        {"pattern p\n1 $nothing\n", "undefined $nothing"},
        {"define a $a\npattern p\n1 $a\n", "nest too deeply"},
        {"pattern p\n1 @drum\n", "unknown instrument @drum"},
        {"tempo 5\n", "line 1: unknown directive tempo"},
        {"title this title is far too long\n", "longer than 20"},
        {"instrument kick kick\ninstrument kick hat\n", "line 2: kick defined twice"},
        {"instrument averyveryverylongname hat\n", "longer than 12"},
        {"instrument Kick hat\n", "start with a lower-case letter"},
        {"instrument k hat volume=65\n", "instrument k: setting volume=65: outside 0 to 64"},
        {"instrument k tone cycle=48\n", "cycle is a power of two"},
        {"instrument k tone note=C-9\n", "outside the five octaves"},
        {"instrument k tone decay\n", "expected key=value"},
    };
    // A source that parses without throwing fails the test, and each complaint needs only to
    // appear somewhere in the message.
    for (const auto& c : cases) {
        try {
            parse_song(c.source);
            ADD_FAILURE() << c.source << " was accepted";
        } catch (const SongError& error) {
            EXPECT_NE(std::string(error.what()).find(c.complaint), std::string::npos)
                << c.source << " -> " << error.what();
        }
    }
}

// Both parts are otherwise valid (distinct lower-case names, one full pattern), so only the count
// can cause the throw: 32 instruments and 128 order entries are each rejected.
TEST(SongText, LimitsCountsToWhatTheModuleHolds) {
    std::string instruments;
    for (int i = 0; i < 32; ++i) instruments += "instrument i" + std::to_string(i) + " hat\n";
    EXPECT_THROW(parse_song(instruments), SongError);

    std::string order = "pattern p\n1 .*64\norder";
    for (int i = 0; i < 128; ++i) order += " p";
    EXPECT_THROW(parse_song(order + "\n"), SongError);
}

}  // namespace
}  // namespace retrace::songgen
