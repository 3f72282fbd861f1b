/*
 * Reads a module back into a ModuleView for the tests, undoing write_module: the header, the 31
 * instrument records with their sample data, the order list and the patterns. Every span in the
 * view points into the given bytes.
 */
#include "tools/songgen/tests/module_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "player/stm_format.h"

namespace retrace::songgen::testing {

namespace {

uint16_t word_at(std::span<const uint8_t> bytes, size_t offset) {
    // Low byte first, as ByteWriter::word writes it.
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

}  // namespace

Cell decode_cell(std::span<const uint8_t, 4> bytes) {
    // Undoes encode_cell by rejoining the volume from byte 1's low three bits and byte 2's high
    // nibble, so bytes 0x20 and 0x50 give instrument 4 and volume 40.
    return {bytes[0], static_cast<uint8_t>(bytes[1] >> 3),
            static_cast<uint8_t>((bytes[1] & 7) | (bytes[2] & 0xF0) >> 1),
            static_cast<RowCommand>(bytes[2] & 0x0F), bytes[3]};
}

ModuleView read_module(std::span<const uint8_t> bytes) {
    ModuleView view;
    view.header = bytes.subspan(0, INSTRUMENTS_OFFSET);
    for (int n = 0; n < INSTRUMENT_COUNT; ++n) {
        const auto record =
            bytes.subspan(INSTRUMENTS_OFFSET + n * INSTRUMENT_RECORD_SIZE, INSTRUMENT_RECORD_SIZE);
        const char* name = reinterpret_cast<const char*>(record.data());
        // The name stops at the first zero byte or after 12 bytes.
        InstrumentRecord entry{std::string(name, strnlen(name, 12)),
                               word_at(record, RECORD_PARAGRAPH),
                               word_at(record, RECORD_LENGTH),
                               word_at(record, RECORD_LOOP_START),
                               word_at(record, RECORD_LOOP_END),
                               record[RECORD_DEFAULT_VOLUME],
                               word_at(record, RECORD_C3_SPEED),
                               record,
                               {}};
        const size_t start = entry.paragraph * PARAGRAPH;
        // points stays empty when the record's paragraph and length run past the end of the bytes.
        if (start + entry.length <= bytes.size()) entry.points = bytes.subspan(start, entry.length);
        view.instruments.push_back(entry);
    }
    const auto order = bytes.subspan(ORDER_LIST_OFFSET, ORDER_LIST_LENGTH);
    view.order_list.assign(order.begin(), order.end());
    // The song's order keeps the entries up to the first end marker, while order_list keeps all of
    // them.
    for (uint8_t entry : view.order_list) {
        if (entry == ORDER_END) break;
        view.song.order.push_back(entry);
    }
    // The pattern count comes from the header byte, not from the file's size.
    const int patterns = bytes[PATTERN_COUNT_OFFSET];
    for (int p = 0; p < patterns; ++p) {
        Pattern pattern;
        for (int row = 0; row < ROWS_PER_PATTERN; ++row) {
            for (int channel = 0; channel < CHANNEL_COUNT; ++channel) {
                const size_t at =
                    PATTERNS_OFFSET + p * PATTERN_SIZE + row * ROW_SIZE + channel * CELL_SIZE;
                pattern.rows[row][channel] = decode_cell(bytes.subspan(at).first<4>());
            }
        }
        view.song.patterns.push_back(pattern);
    }
    return view;
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened gives an empty vector rather than an error.
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace retrace::songgen::testing
