// PlayerTables: the precomputed block through which the player scales samples and finds
// periods, and period_to_step, which turns a period into a voice's 16.16 step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace retrace {

constexpr size_t VOLUME_ROWS = 65;  // volumes 0 to 64
constexpr size_t VOLUME_TABLE_SIZE = VOLUME_ROWS * 256;
constexpr size_t NOTE_TABLE_ENTRIES = 128;
constexpr size_t PLAYER_TABLES_SIZE = VOLUME_TABLE_SIZE + NOTE_TABLE_ENTRIES * 2;

constexpr uint32_t PERIOD_CLOCK = 36'072'500;
// Below this period PERIOD_CLOCK / period no longer fits in 16 bits.
constexpr uint16_t MIN_PERIOD = 551;

// 65 rows of 256 signed bytes: row = volume, column = raw sample byte.
class VolumeTable {
  public:
    explicit VolumeTable(const uint8_t* rows) : rows_(rows) {}
    // Returned unsigned: the mixer adds it to its accumulator modulo 256.
    uint8_t entry(uint8_t volume, uint8_t sample) const { return row(volume)[sample]; }
    const uint8_t* row(uint8_t volume) const { return rows_ + (size_t{volume} << 8); }

  private:
    const uint8_t* rows_;
};

// 128 periods, low byte first, indexed by a cell's note byte.
class NoteTable {
  public:
    explicit NoteTable(const uint8_t* periods) : periods_(periods) {}
    // Indices beyond the table (note bytes 0x80-0xFE, arpeggio overshoots) have period 0,
    // like the table's own empty entries.
    uint16_t period(uint16_t note) const {
        if (note >= NOTE_TABLE_ENTRIES) return 0;
        return static_cast<uint16_t>(periods_[2 * note] | periods_[2 * note + 1] << 8);
    }

  private:
    const uint8_t* periods_;
};

// The two tables where the program keeps them: VolumeTable first, then NoteTable.
struct PlayerTables {
    explicit PlayerTables(std::span<const uint8_t, PLAYER_TABLES_SIZE> bytes)
        : volume_table(bytes.data()), note_table(bytes.data() + VOLUME_TABLE_SIZE) {}

    VolumeTable volume_table;
    NoteTable note_table;
};

// A pitch step: sample bytes advanced per output sample, unsigned 16.16.
struct Step {
    uint16_t integer = 0;
    uint16_t fraction = 0;
    bool operator==(const Step&) const = default;
    // The step as one 16.16 value, as the mixer adds it.
    uint32_t fixed() const { return uint32_t{integer} << 16 | fraction; }
};

// The step that plays `period` at mixing rate `rate` (nonzero); 0 below MIN_PERIOD.
Step period_to_step(uint16_t period, uint16_t rate);

}  // namespace retrace
