/*
 * Table tests for parse_cell. Each token is parsed against four test instruments and a given
 * current instrument, and the result is compared with the expected Cell, or the error text is
 * searched for a complaint.
 */
#include "tools/songgen/cell_token.h"

#include <gtest/gtest.h>

namespace retrace::songgen {
namespace {

// Instrument numbers follow list position from 1. Bass has a 64-point cycle and tom a hit note of
// 0x17; these are the two that differ from the defaults.
std::vector<Instrument> test_instruments() {
    return {
        {"kick", 64, 32, 0x20, {}},  // 1
        {"lead", 50, 32, 0x20, {}},  // 2
        {"bass", 60, 64, 0x20, {}},  // 3
        {"tom", 40, 32, 0x17, {}},   // 4: hit note G in octave 1
    };
}

Cell cell(uint8_t note, uint8_t instrument, uint8_t volume = NO_VOLUME,
          RowCommand command = RowCommand::NONE, uint8_t parameter = 0) {
    return {note, instrument, volume, command, parameter};
}

TEST(CellToken, ReadsHeadsAndModifiers) {
    // In these cases "kick" with instrument 2 current still gives instrument 1 and note 0x20,
    // because a bare instrument name plays its own hit note. A volume slide puts an upward amount
    // in the high nibble (+2 as 0x20) and a downward amount in the low nibble, and arp reads two
    // hex digits.
    const struct {
        const char* token;
        int current_instrument;
        Cell expected;
    } cases[] = {
        {".", 0, Cell{}},
        {"E-5", 2, cell(0x34, 2)},
        {"C#4,v0", 2, cell(0x21, 2, 0)},
        {"A-2", 3, cell(0x19, 3)},  // the bass's 64-point cycle: one octave down
        {"kick", 2, cell(0x20, 1)},
        {"tom,v40", 0, cell(0x17, 4, 40)},
        {".,v64", 0, cell(NO_NOTE, 0, 64)},
        {".,vs+2", 0, cell(NO_NOTE, 0, NO_VOLUME, RowCommand::VOLUME_SLIDE, 0x20)},
        {".,vs-15", 0, cell(NO_NOTE, 0, NO_VOLUME, RowCommand::VOLUME_SLIDE, 0x0F)},
        {".,up6", 0, cell(NO_NOTE, 0, NO_VOLUME, RowCommand::PORTAMENTO_UP, 6)},
        {".,down12", 0, cell(NO_NOTE, 0, NO_VOLUME, RowCommand::PORTAMENTO_DOWN, 12)},
        {"A-4,arp37,v20", 2, cell(0x29, 2, 20, RowCommand::ARPEGGIO, 0x37)},
        {".,arp0C", 0, cell(NO_NOTE, 0, NO_VOLUME, RowCommand::ARPEGGIO, 0x0C)},
        {".,speed96", 0, cell(NO_NOTE, 0, NO_VOLUME, RowCommand::SET_SPEED, 96)},
        {".,jump4", 0, cell(NO_NOTE, 0, NO_VOLUME, RowCommand::POSITION_JUMP, 4)},
        {".,break", 0, cell(NO_NOTE, 0, NO_VOLUME, RowCommand::PATTERN_BREAK, 0)},
    };
    const auto instruments = test_instruments();
    for (const auto& c : cases) {
        // Cell's defaulted == compares all five fields, and the token is streamed on failure to
        // show which case broke.
        EXPECT_EQ(parse_cell(c.token, instruments, c.current_instrument), c.expected) << c.token;
    }
}

TEST(CellToken, RejectsWhatThePlayerCannotPlay) {
    const struct {
        const char* token;
        const char* complaint;
        // Defaults to instrument 2, so only the first case runs with no instrument chosen.
        int current_instrument = 2;
    } cases[] = {
        {"E-5", "no instrument chosen", 0},
        {"H-4", "expected '.', a note or an instrument name"},
        {"snare", "expected '.', a note or an instrument name"},
        {"C-7", "outside the five octaves"},
        {".,v65", "volume 0 to 64"},
        {".,vs+16", "1 to 15"},
        {".,vs+", "1 to 15"},
        {".,arp3", "two hex digits"},
        {".,arp00", "arp takes 1 to 255"},
        {".,up0", "up takes 1 to 255"},
        {".,speed256", "speed takes 1 to 255"},
        {".,jump128", "jump takes 0 to 127"},
        {".,up2,down2", "one command per row"},
        {".,wobble", "unknown modifier"},
    };
    const auto instruments = test_instruments();
    for (const auto& c : cases) {
        try {
            parse_cell(c.token, instruments, c.current_instrument);
            ADD_FAILURE() << c.token << " was accepted";
        } catch (const SongError& error) {
            // The complaint need only appear somewhere in a message that may carry more context; a
            // token that parses is reported through ADD_FAILURE.
            EXPECT_NE(std::string(error.what()).find(c.complaint), std::string::npos)
                << c.token << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace retrace::songgen
