// Hand-made STM modules for the player's tests and benchmarks: a header with the tracker's tag,
// the pattern count and order list, empty patterns, instrument records and sample data placed in
// order.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "player/stm_format.h"

namespace retrace::testing {

// The defaults are what the constructor writes into every cell.
struct CellSpec {
    uint8_t note = 0xFF;
    uint8_t instrument = 0;
    uint8_t volume = 65;  // 65: no volume
    uint8_t command = 0;
    uint8_t parameter = 0;
};

class TestModule {
  public:
    // Starts zero-filled with room for the header and every pattern. Records and sample data stay
    // zero until record() or sample() writes them.
    explicit TestModule(uint8_t patterns) : bytes_(PATTERNS_OFFSET + patterns * PATTERN_SIZE, 0) {
        std::copy_n(SCREAM_TRACKER_TAG, TRACKER_TAG_LENGTH, &bytes_[TRACKER_TAG_OFFSET]);
        bytes_[FILE_MARK_OFFSET] = FILE_MARK;
        bytes_[FILE_TYPE_OFFSET] = FILE_TYPE_MODULE;
        bytes_[PATTERN_COUNT_OFFSET] = patterns;
        // Every entry starts as ORDER_END until order() or order_entry() sets it.
        order({});
        for (uint8_t p = 0; p < patterns; ++p) {
            for (uint8_t row = 0; row < ROWS_PER_PATTERN; ++row) {
                for (uint8_t channel = 0; channel < CHANNEL_COUNT; ++channel) {
                    cell(p, row, channel, {});
                }
            }
        }
    }

    // The entries, then ORDER_END in every entry left.
    TestModule& order(std::initializer_list<uint8_t> entries) {
        // Only the first ORDER_LIST_LENGTH entries given are written.
        for (uint16_t i = 0; i < ORDER_LIST_LENGTH; ++i) {
            bytes_[ORDER_LIST_OFFSET + i] = i < entries.size() ? entries.begin()[i] : ORDER_END;
        }
        return *this;
    }
    TestModule& order_entry(uint8_t index, uint8_t pattern) {
        bytes_[ORDER_LIST_OFFSET + index] = pattern;
        return *this;
    }

    TestModule& cell(uint8_t pattern, uint8_t row, uint8_t channel, const CellSpec& c) {
        uint8_t* cell = &bytes_[PATTERNS_OFFSET + pattern * PATTERN_SIZE + row * ROW_SIZE +
                                channel * CELL_SIZE];
        cell[0] = c.note;
        // The seven volume bits are split: bits 0 to 2 go under the instrument in byte 1, and bits
        // 3 to 6 go into byte 2's high nibble above the command. So volume 65 makes byte 1 = 1 and
        // byte 2 = 0x80 | command. Only instruments below 32 and commands below 16 fit.
        cell[1] = static_cast<uint8_t>(c.instrument << 3 | (c.volume & 7));
        cell[2] = static_cast<uint8_t>((c.volume & 0x78) << 1 | c.command);
        cell[3] = c.parameter;
        return *this;
    }

    // Writes instrument n's record only.
    TestModule& record(int n, uint16_t length, uint16_t loop_start, uint16_t loop_end,
                       uint8_t default_volume) {
        // Records are numbered from 1, and their words are stored low byte first.
        uint8_t* record = &bytes_[INSTRUMENTS_OFFSET + (n - 1) * INSTRUMENT_RECORD_SIZE];
        put_word(record + RECORD_LENGTH, length);
        put_word(record + RECORD_LOOP_START, loop_start);
        put_word(record + RECORD_LOOP_END, loop_end);
        record[RECORD_DEFAULT_VOLUME] = default_volume;
        return *this;
    }

    // Instrument n with its sample data; samples are added in instrument order, from 1.
    TestModule& sample(int n, std::span<const uint8_t> data, uint16_t loop_start = 0,
                       uint16_t loop_end = NO_LOOP, uint8_t default_volume = 64) {
        // Each sample's data is appended to the image, so samples must arrive in instrument order.
        assert(n == next_sample_);
        ++next_sample_;
        record(n, static_cast<uint16_t>(data.size()), loop_start, loop_end, default_volume);
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        // Padding to a multiple of 16 puts the next sample where init_module expects it; for
        // example, 100 bytes take 112.
        bytes_.resize((bytes_.size() + 15) / 16 * 16);
        return *this;
    }

    // Growth by a later sample() call invalidates the span, so finish building the module before
    // taking it.
    std::span<const uint8_t> bytes() const { return bytes_; }
    std::vector<uint8_t>& data() { return bytes_; }

  private:
    static void put_word(uint8_t* at, uint16_t value) {
        at[0] = value & 0xFF;
        at[1] = value >> 8;
    }

    std::vector<uint8_t> bytes_;
    int next_sample_ = 1;
};

}  // namespace retrace::testing
