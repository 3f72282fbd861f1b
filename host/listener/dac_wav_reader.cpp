#include "host/listener/dac_wav_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace retrace {
namespace {

constexpr size_t RIFF_HEADER = 12;
constexpr size_t CHUNK_HEADER = 8;
constexpr size_t FORMAT_SIZE = 16;
constexpr uint16_t PCM = 1;

uint32_t le32(const uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | uint32_t{at[3]} << 24;
}
uint16_t le16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

bool tag_is(const uint8_t* at, std::string_view tag) {
    return std::memcmp(at, tag.data(), 4) == 0;
}

}  // namespace

DacRecording read_dac_wav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read '" + path + "': " + std::strerror(errno));
    const std::vector<uint8_t> data{std::istreambuf_iterator<char>(file),
                                    std::istreambuf_iterator<char>()};
    auto fail = [&](const std::string& why) {
        return std::runtime_error("'" + path + "' is not an 8-bit mono WAV file: " + why);
    };
    if (data.size() < RIFF_HEADER || !tag_is(&data[0], "RIFF") || !tag_is(&data[8], "WAVE")) {
        throw fail("no RIFF WAVE header");
    }
    std::optional<uint32_t> rate;
    for (size_t at = RIFF_HEADER; data.size() - at >= CHUNK_HEADER;) {
        const uint8_t* chunk = &data[at];
        const size_t body = at + CHUNK_HEADER;
        const size_t size = std::min<size_t>(le32(chunk + 4), data.size() - body);
        if (tag_is(chunk, "fmt ")) {
            if (size < FORMAT_SIZE) throw fail("its format chunk is cut short");
            const uint8_t* format = &data[body];
            if (le16(format) != PCM || le16(format + 2) != 1 || le16(format + 14) != 8) {
                throw fail("another sample format");
            }
            rate = le32(format + 4);
            if (*rate == 0) throw fail("a sample rate of 0");
        } else if (tag_is(chunk, "data")) {
            if (!rate) throw fail("no format chunk before the data");
            return {*rate,
                    std::vector<uint8_t>(data.begin() + static_cast<ptrdiff_t>(body),
                                         data.begin() + static_cast<ptrdiff_t>(body + size))};
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
        if (at > data.size()) break;
    }
    throw fail("no data chunk");
}

}  // namespace retrace
