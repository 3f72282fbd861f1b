#include "zoomer/pcx_layout.h"

#include <algorithm>

namespace retrace::pcx {
namespace {

constexpr uint8_t MANUFACTURER = 10;
constexpr uint8_t VERSION = 5;
constexpr uint8_t RUN_LENGTH_ENCODING = 1;
constexpr uint8_t BITS_PER_PIXEL = 8;
constexpr uint8_t PLANES = 1;
constexpr uint16_t COLOUR_PALETTE_INFO = 1;
constexpr size_t TAIL_SIZE = 1 + PALETTE_SIZE;  // marker and palette

// Header fields by byte offset.
constexpr size_t AT_MANUFACTURER = 0, AT_VERSION = 1, AT_ENCODING = 2, AT_BITS = 3, AT_WINDOW = 4,
                 AT_DPI = 12, AT_EGA_PALETTE = 16, AT_PLANES = 65, AT_BYTES_PER_LINE = 66,
                 AT_PALETTE_INFO = 68;

void put16(std::vector<uint8_t>& file, size_t at, uint16_t value) {
    file[at] = value & 0xFF;
    file[at + 1] = value >> 8;
}

uint16_t get16(std::span<const uint8_t> file, size_t at) {
    return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

void encode_line(std::span<const uint8_t> line, std::vector<uint8_t>& out) {
    for (size_t x = 0; x < line.size();) {
        const uint8_t value = line[x];
        size_t run = 1;
        while (x + run < line.size() && run < MAX_RUN && line[x + run] == value) ++run;
        // A lone byte below 0xC0 stands for itself; anything else needs a count byte.
        if (run > 1 || value >= RUN_FLAG) out.push_back(static_cast<uint8_t>(RUN_FLAG | run));
        out.push_back(value);
        x += run;
    }
}

std::string field_error(const char* field, unsigned actual, unsigned wanted) {
    return field + std::string(" is ") + std::to_string(actual) + ", not " + std::to_string(wanted);
}

// Walks the run-length data line by line; empty when it holds exactly the picture's pixels.
std::string stream_error(std::span<const uint8_t> stream) {
    size_t at = 0;
    for (size_t pixel = 0; pixel < PIXELS;) {
        if (at == stream.size()) {
            return "run-length data ends after " + std::to_string(pixel) + " of " +
                   std::to_string(PIXELS) + " pixels";
        }
        size_t count = 1;
        if (stream[at] >= RUN_FLAG) {
            count = std::max<size_t>(stream[at] & MAX_RUN, 1);
            if (++at == stream.size()) return "run-length data ends inside a run";
        }
        ++at;
        const size_t line_end = (pixel / WIDTH + 1) * WIDTH;
        if (pixel + count > line_end) {
            return "a run crosses the end of line " + std::to_string(pixel / WIDTH);
        }
        pixel += count;
    }
    if (at != stream.size()) {
        return "run-length data goes on after the last pixel (" +
               std::to_string(stream.size() - at) + " bytes)";
    }
    return {};
}

}  // namespace

std::vector<uint8_t> encode(const Picture& picture) {
    std::vector<uint8_t> file(HEADER_SIZE, 0);
    file[AT_MANUFACTURER] = MANUFACTURER;
    file[AT_VERSION] = VERSION;
    file[AT_ENCODING] = RUN_LENGTH_ENCODING;
    file[AT_BITS] = BITS_PER_PIXEL;
    put16(file, AT_WINDOW + 4, WIDTH - 1);
    put16(file, AT_WINDOW + 6, HEIGHT - 1);
    put16(file, AT_DPI, WIDTH);
    put16(file, AT_DPI + 2, HEIGHT);
    // Readers of 16-colour files find the first 16 colours here.
    std::copy_n(picture.palette.begin(), 48, file.begin() + AT_EGA_PALETTE);
    file[AT_PLANES] = PLANES;
    put16(file, AT_BYTES_PER_LINE, WIDTH);
    put16(file, AT_PALETTE_INFO, COLOUR_PALETTE_INFO);

    for (size_t y = 0; y < HEIGHT; ++y) {
        encode_line(std::span(picture.pixels).subspan(y * WIDTH, WIDTH), file);
    }
    file.push_back(PALETTE_MARKER);
    file.insert(file.end(), picture.palette.begin(), picture.palette.end());
    return file;
}

std::string layout_error(std::span<const uint8_t> file) {
    if (file.size() < HEADER_SIZE + TAIL_SIZE) {
        return "too short: " + std::to_string(file.size()) + " bytes, less than a header and a " +
               "palette";
    }
    if (file[AT_MANUFACTURER] != MANUFACTURER) {
        return field_error("manufacturer byte", file[AT_MANUFACTURER], MANUFACTURER);
    }
    if (file[AT_VERSION] != VERSION) return field_error("version", file[AT_VERSION], VERSION);
    if (file[AT_ENCODING] != RUN_LENGTH_ENCODING) {
        return field_error("encoding", file[AT_ENCODING], RUN_LENGTH_ENCODING);
    }
    if (file[AT_BITS] != BITS_PER_PIXEL) {
        return field_error("bits per pixel", file[AT_BITS], BITS_PER_PIXEL);
    }
    if (file[AT_PLANES] != PLANES) return field_error("plane count", file[AT_PLANES], PLANES);
    const uint16_t x_min = get16(file, AT_WINDOW), y_min = get16(file, AT_WINDOW + 2),
                   x_max = get16(file, AT_WINDOW + 4), y_max = get16(file, AT_WINDOW + 6);
    if (x_min != 0 || y_min != 0 || x_max != WIDTH - 1 || y_max != HEIGHT - 1) {
        return "window is " + std::to_string(x_min) + "," + std::to_string(y_min) + " to " +
               std::to_string(x_max) + "," + std::to_string(y_max) + ", not 0,0 to 319,199";
    }
    if (get16(file, AT_BYTES_PER_LINE) != WIDTH) {
        return field_error("bytes per line", get16(file, AT_BYTES_PER_LINE), WIDTH);
    }
    const size_t marker_at = file.size() - TAIL_SIZE;
    if (file[marker_at] != PALETTE_MARKER) {
        return "no palette marker 0x0C 769 bytes from the end";
    }
    return stream_error(file.subspan(HEADER_SIZE, marker_at - HEADER_SIZE));
}

}  // namespace retrace::pcx
