// The STM module format, as the player reads it and the song generator writes it: a 48-byte
// header, 31 instrument records, the order list, the patterns, then the samples in instrument
// order, each starting on a paragraph.
#pragma once

#include <cstdint>

namespace retrace {

constexpr int CHANNEL_COUNT = 4;
constexpr int ROWS_PER_PATTERN = 64;
constexpr int INSTRUMENT_COUNT = 31;

// Header fields.
constexpr uint32_t SONG_NAME_LENGTH = 20;  // at offset 0, padded with NULs
constexpr uint32_t TRACKER_TAG_OFFSET = 20;
constexpr uint32_t TRACKER_TAG_LENGTH = 8;
constexpr char SCREAM_TRACKER_TAG[] = "!Scream!";  // the tag of modules saved by the tracker
constexpr uint32_t FILE_MARK_OFFSET = 28;
constexpr uint8_t FILE_MARK = 0x1A;
constexpr uint32_t FILE_TYPE_OFFSET = 29;
constexpr uint8_t FILE_TYPE_MODULE = 2;  // type 1 is a song without its samples
constexpr uint32_t PATTERN_COUNT_OFFSET = 33;
constexpr uint32_t INSTRUMENTS_OFFSET = 48;  // where the header ends
constexpr uint32_t INSTRUMENT_RECORD_SIZE = 32;
constexpr uint32_t ORDER_LIST_OFFSET =
    INSTRUMENTS_OFFSET + INSTRUMENT_COUNT * INSTRUMENT_RECORD_SIZE;
constexpr uint16_t ORDER_LIST_LENGTH = 128;
constexpr uint32_t PATTERNS_OFFSET = ORDER_LIST_OFFSET + ORDER_LIST_LENGTH;
constexpr uint32_t CELL_SIZE = 4;
constexpr uint16_t ROW_SIZE = CHANNEL_COUNT * CELL_SIZE;
constexpr uint32_t PATTERN_SIZE = ROWS_PER_PATTERN * ROW_SIZE;
constexpr uint32_t PARAGRAPH = 16;

// Fields of an instrument record.
constexpr uint32_t RECORD_PARAGRAPH = 14;  // where the sample starts, in paragraphs
constexpr uint32_t RECORD_LENGTH = 16;
constexpr uint32_t RECORD_LOOP_START = 18;
constexpr uint32_t RECORD_LOOP_END = 20;
constexpr uint32_t RECORD_DEFAULT_VOLUME = 22;
constexpr uint32_t RECORD_C3_SPEED = 24;

constexpr uint8_t ORDER_END = 99;     // the order list's end marker
constexpr uint16_t NO_LOOP = 0xFFFF;  // the loop end of a sample that does not loop
constexpr uint8_t NO_NOTE = 0xFF;
constexpr uint8_t MAX_VOLUME = 64;  // also the VolumeTable's last row
constexpr uint8_t NO_VOLUME = 65;   // a cell with any volume above MAX_VOLUME gives none

// The commands of a cell's byte 2, low nibble. The player ignores the others (7-9, 11-15).
enum class RowCommand : uint8_t {
    NONE = 0,
    SET_SPEED = 1,
    POSITION_JUMP = 2,
    PATTERN_BREAK = 3,
    VOLUME_SLIDE = 4,
    PORTAMENTO_DOWN = 5,
    PORTAMENTO_UP = 6,
    ARPEGGIO = 10,
};

}  // namespace retrace
