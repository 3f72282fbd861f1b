/*
 * Builds an STM module's bytes in file order: header, 31 instrument records, the order list, the
 * patterns and then the sample data. ByteWriter appends bytes and little-endian words. Each record
 * holds its sample's position in paragraphs, worked out before any sample data is written, so the
 * samples are appended afterwards in the same instrument order, each padded to a paragraph
 * boundary.
 */
#include "tools/songgen/stm_writer.h"

#include <algorithm>
#include <string>

#include "player/stm_format.h"

namespace retrace::songgen {

namespace {

constexpr uint8_t VERSION_MAJOR = 2;
constexpr uint8_t VERSION_MINOR = 21;

class ByteWriter {
  public:
    void byte(uint8_t value) { bytes_.push_back(value); }
    void word(uint16_t value) {
        byte(static_cast<uint8_t>(value));
        byte(static_cast<uint8_t>(value >> 8));
    }
    void text(const std::string& value, size_t field) {
        // Copies at most `field` bytes of the value and fills the rest with zeros, so a longer
        // string is cut off.
        for (size_t i = 0; i < field; ++i) byte(i < value.size() ? value[i] : 0);
    }
    void zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    // The outer % makes a length already on a boundary add nothing instead of a whole paragraph.
    void pad_to_paragraph() { zeros((PARAGRAPH - bytes_.size() % PARAGRAPH) % PARAGRAPH); }
    std::vector<uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<uint8_t> bytes_;
};

size_t paragraphs(size_t length) {
    // Rounds up, so any partial paragraph counts as a whole one.
    return (length + PARAGRAPH - 1) / PARAGRAPH;
}

}  // namespace

std::array<uint8_t, 4> encode_cell(const Cell& cell) {
    // The volume is split: its low three bits go under the instrument in byte 1, the rest into the
    // high nibble of byte 2 beside the command. Instrument 4 with volume 40 gives byte 1 0x20 and
    // byte 2 0x50 plus the command.
    return {cell.note, static_cast<uint8_t>(cell.instrument << 3 | (cell.volume & 7)),
            static_cast<uint8_t>((cell.volume >> 3) << 4 | static_cast<uint8_t>(cell.command)),
            cell.parameter};
}

std::vector<uint8_t> write_module(const Song& song, std::span<const Sample> samples) {
    if (samples.size() != song.instruments.size()) {
        throw SongError("one sample per instrument is needed");
    }
    ByteWriter out;
    out.text(song.title, SONG_NAME_LENGTH);
    out.text(SCREAM_TRACKER_TAG, TRACKER_TAG_LENGTH);
    out.byte(FILE_MARK);
    out.byte(FILE_TYPE_MODULE);
    out.byte(VERSION_MAJOR);
    out.byte(VERSION_MINOR);
    out.byte(HEADER_TEMPO);
    out.byte(static_cast<uint8_t>(song.patterns.size()));
    out.byte(GLOBAL_VOLUME);
    out.zeros(13);

    // The first sample starts at the first paragraph after the patterns, and each record moves the
    // count on by its sample's length in paragraphs.
    size_t paragraph = paragraphs(PATTERNS_OFFSET + song.patterns.size() * PATTERN_SIZE);
    for (int number = 1; number <= INSTRUMENT_COUNT; ++number) {
        // Records past the song's instruments get an empty sample, no name and volume 0, so their
        // length is 0 and the paragraph count stays put.
        const bool used = number <= static_cast<int>(song.instruments.size());
        const Sample none;
        const Sample& sample = used ? samples[number - 1] : none;
        // Checked before the record is written, because the length field is 16 bits.
        if (sample.points.size() > MAX_SAMPLE_LENGTH) {
            throw SongError("instrument " + song.instruments[number - 1].name + " is " +
                            std::to_string(sample.points.size()) + " points long");
        }
        out.text(used ? song.instruments[number - 1].name : "", 12);
        out.zeros(2);
        out.word(static_cast<uint16_t>(paragraph));
        out.word(static_cast<uint16_t>(sample.points.size()));
        out.word(sample.loop ? static_cast<uint16_t>(sample.loop->start) : 0);
        out.word(sample.loop ? static_cast<uint16_t>(sample.loop->end) : NO_LOOP);
        out.byte(used ? song.instruments[number - 1].default_volume : 0);
        out.zeros(1);
        out.word(C3_SPEED);
        out.zeros(6);
        paragraph += paragraphs(sample.points.size());
    }

    for (size_t entry = 0; entry < ORDER_LIST_LENGTH; ++entry) {
        // Entries past the song's order are filled with the end marker.
        out.byte(entry < song.order.size() ? song.order[entry] : ORDER_END);
    }
    for (const Pattern& pattern : song.patterns) {
        for (const Row& row : pattern.rows) {
            for (const Cell& cell : row) {
                for (uint8_t byte : encode_cell(cell)) out.byte(byte);
            }
        }
    }
    for (const Sample& sample : samples) {
        for (int8_t point : sample.points) out.byte(static_cast<uint8_t>(point));
        // The padding after each sample puts the next one at the paragraph its record gives.
        out.pad_to_paragraph();
    }
    return out.take();
}

}  // namespace retrace::songgen
