#include "zoomer/zoomer.h"

#include <algorithm>

#include "embedded/zoomer_picture.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

constexpr uint8_t GRAPHICS_MODE = 0x13;
constexpr uint8_t TEXT_MODE = 0x03;
constexpr size_t LINE_WORDS = Zoomer::LINE_BYTES / 2;

using LineWords = std::array<uint16_t, LINE_WORDS>;

// REP MOVSW reads memory as little-endian words: the left pixel of a pair is the low byte.
LineWords words_of(const uint8_t* line) {
    LineWords words;
    for (size_t i = 0; i < LINE_WORDS; ++i) {
        words[i] = static_cast<uint16_t>(line[2 * i] | line[2 * i + 1] << 8);
    }
    return words;
}

}  // namespace

Zoomer::Zoomer(Machine& machine, std::span<const uint8_t> pcx_file)
    : machine_(machine), pcx_file_(pcx_file) {}

void Zoomer::run() {
    set_video_mode(machine_, GRAPHICS_MODE);
    decode_pcx();
    // Past factor 1 the steps draw nothing: the last frame holds until a key comes.
    do {
        zoom_out_step();
    } while (!key_waiting());
    ++zoom_factor;
    do {
        zoom_in_step();
    } while (zoom_factor < FIRST_FACTOR);
    set_video_mode(machine_, TEXT_MODE);
    machine_.dos().terminate(0);
}

// Interrupt 0x16, function 0x01: looks at the key and leaves it in the BIOS buffer.
bool Zoomer::key_waiting() {
    return machine_.bios().peek_key().has_value();
}

void Zoomer::decode_pcx() {
    // Every colour black while the picture is decoded.
    static constexpr std::array<uint8_t, pcx::PALETTE_SIZE> black{};
    load_dac(machine_, 0, black);

    size_t input = pcx::HEADER_SIZE;  // the header says nothing the decoder needs
    // The end of the file ends decoding as the end of the picture does.
    const auto read = [&](uint8_t& byte) {
        if (input >= pcx_file_.size()) return false;
        byte = pcx_file_[input++];
        return true;
    };
    uint16_t output = 0;
    do {
        uint8_t b;
        if (!read(b)) break;
        uint8_t count = 1, value = b;
        if (b >= pcx::RUN_FLAG) {
            count = std::max<uint8_t>(b & pcx::MAX_RUN, 1);
            if (!read(value)) break;
        }
        std::fill_n(picture_buffer.begin() + output, count, value);
        output += count;
    } while (output <= PICTURE_SIZE);

    // The palette follows the last byte read; colours the file is too short for stay black.
    const std::span<const uint8_t> rest = pcx_file_.subspan(std::min(input, pcx_file_.size()));
    std::array<uint8_t, pcx::PALETTE_SIZE> palette;
    const size_t length = std::min(rest.size(), pcx::PALETTE_SIZE);
    std::transform(rest.begin(), rest.begin() + static_cast<ptrdiff_t>(length), palette.begin(),
                   [](uint8_t component) { return static_cast<uint8_t>(component >> 2); });
    load_dac(machine_, 0, std::span(palette).first(length));
}

void Zoomer::draw_zoom_frame(uint16_t factor) {
    uint16_t s = 0;       // picture line
    uint16_t copies = 0;  // of line s so far
    LineWords line;
    for (uint16_t d = 0; d < PICTURE_SIZE; d += LINE_BYTES) {
        if (copies == 0) line = words_of(&picture_buffer[s * LINE_BYTES]);
        machine_.vram_copy_words(d, line.data(), LINE_WORDS);
        if (++copies == factor) {
            copies = 0;
            ++s;
        }
    }
}

void Zoomer::zoom_out_step() {
    if (zoom_factor == 0) return;
    draw_zoom_frame(zoom_factor);
    --zoom_factor;
}

void Zoomer::zoom_in_step() {
    draw_zoom_frame(zoom_factor);
    ++zoom_factor;
}

void run_zoomer(Machine& machine) {
    Zoomer zoomer(machine, embedded::zoomer_picture());
    zoomer.run();
}

}  // namespace retrace
