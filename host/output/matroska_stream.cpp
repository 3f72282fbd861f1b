#include "host/output/matroska_stream.h"

#include <bit>
#include <string_view>

namespace retrace {
namespace {

// Element IDs, with their length marker bits, as they appear in the stream.
constexpr uint32_t EBML = 0x1A45DFA3;
constexpr uint32_t EBML_VERSION = 0x4286;
constexpr uint32_t EBML_READ_VERSION = 0x42F7;
constexpr uint32_t EBML_MAX_ID_LENGTH = 0x42F2;
constexpr uint32_t EBML_MAX_SIZE_LENGTH = 0x42F3;
constexpr uint32_t DOC_TYPE = 0x4282;
constexpr uint32_t DOC_TYPE_VERSION = 0x4287;
constexpr uint32_t DOC_TYPE_READ_VERSION = 0x4285;
constexpr uint32_t SEGMENT = 0x18538067;
constexpr uint32_t INFO = 0x1549A966;
constexpr uint32_t TIMESTAMP_SCALE = 0x2AD7B1;
constexpr uint32_t MUXING_APP = 0x4D80;
constexpr uint32_t WRITING_APP = 0x5741;
constexpr uint32_t TRACKS = 0x1654AE6B;
constexpr uint32_t TRACK_ENTRY = 0xAE;
constexpr uint32_t TRACK_NUMBER = 0xD7;
constexpr uint32_t TRACK_UID = 0x73C5;
constexpr uint32_t TRACK_TYPE = 0x83;
constexpr uint32_t CODEC_ID = 0x86;
constexpr uint32_t VIDEO = 0xE0;
constexpr uint32_t PIXEL_WIDTH = 0xB0;
constexpr uint32_t PIXEL_HEIGHT = 0xBA;
constexpr uint32_t COLOUR_SPACE = 0x2EB524;
constexpr uint32_t AUDIO = 0xE1;
constexpr uint32_t SAMPLING_FREQUENCY = 0xB5;
constexpr uint32_t CHANNELS = 0x9F;
constexpr uint32_t BIT_DEPTH = 0x6264;
constexpr uint32_t CLUSTER = 0x1F43B675;
constexpr uint32_t CLUSTER_TIMESTAMP = 0xE7;
constexpr uint32_t SIMPLE_BLOCK = 0xA3;

constexpr uint64_t NANOSECONDS_PER_TIMESTAMP = 1000;  // timestamps in microseconds
constexpr uint8_t TRACK_TYPE_VIDEO = 1;
constexpr uint8_t TRACK_TYPE_AUDIO = 2;
constexpr uint8_t KEYFRAME = 0x80;
// An element size of all ones: the segment runs to the end of the stream.
constexpr uint8_t UNKNOWN_SIZE[8] = {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

using Bytes = std::vector<uint8_t>;

void put_id(Bytes& out, uint32_t id) {
    for (int shift = (3 - std::countl_zero(id) / 8) * 8; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(id >> shift));
    }
}

// A size as a variable-length integer: the shortest form whose value bits are not all ones.
void put_size(Bytes& out, uint64_t size) {
    int length = 1;
    while (length < 8 && size >= (uint64_t{1} << (7 * length)) - 1) ++length;
    const uint64_t coded = size | (uint64_t{1} << (7 * length));
    for (int i = length - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(coded >> (8 * i)));
}

void put_element(Bytes& out, uint32_t id, const Bytes& body) {
    put_id(out, id);
    put_size(out, body.size());
    out.insert(out.end(), body.begin(), body.end());
}

void put_uint(Bytes& out, uint32_t id, uint64_t value) {
    Bytes body;
    for (int shift = 56; shift >= 0; shift -= 8) {
        if (!body.empty() || (value >> shift) != 0 || shift == 0) {
            body.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    put_element(out, id, body);
}

void put_string(Bytes& out, uint32_t id, std::string_view text) {
    put_element(out, id, Bytes(text.begin(), text.end()));
}

void put_double(Bytes& out, uint32_t id, double value) {
    Bytes body;
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8)
        body.push_back(static_cast<uint8_t>(bits >> shift));
    put_element(out, id, body);
}

Bytes track_entry(MatroskaTrack track, uint8_t type, std::string_view codec, uint32_t settings_id,
                  const Bytes& settings) {
    Bytes entry;
    put_uint(entry, TRACK_NUMBER, static_cast<uint8_t>(track));
    put_uint(entry, TRACK_UID, static_cast<uint8_t>(track));
    put_uint(entry, TRACK_TYPE, type);
    put_string(entry, CODEC_ID, codec);
    put_element(entry, settings_id, settings);
    return entry;
}

}  // namespace

std::vector<uint8_t> matroska_header(int width, int height, uint32_t audio_rate) {
    Bytes ebml;
    put_uint(ebml, EBML_VERSION, 1);
    put_uint(ebml, EBML_READ_VERSION, 1);
    put_uint(ebml, EBML_MAX_ID_LENGTH, 4);
    put_uint(ebml, EBML_MAX_SIZE_LENGTH, 8);
    put_string(ebml, DOC_TYPE, "matroska");
    put_uint(ebml, DOC_TYPE_VERSION, 4);
    put_uint(ebml, DOC_TYPE_READ_VERSION, 2);

    Bytes info;
    put_uint(info, TIMESTAMP_SCALE, NANOSECONDS_PER_TIMESTAMP);
    put_string(info, MUXING_APP, "retrace");
    put_string(info, WRITING_APP, "retrace");

    Bytes picture;
    put_uint(picture, PIXEL_WIDTH, static_cast<uint64_t>(width));
    put_uint(picture, PIXEL_HEIGHT, static_cast<uint64_t>(height));
    put_element(picture, COLOUR_SPACE, {'R', 'G', 'B', 24});  // packed R, G, B bytes
    Bytes sound;
    put_double(sound, SAMPLING_FREQUENCY, audio_rate);
    put_uint(sound, CHANNELS, 1);
    put_uint(sound, BIT_DEPTH, 16);
    Bytes tracks;
    put_element(
        tracks, TRACK_ENTRY,
        track_entry(MatroskaTrack::VIDEO, TRACK_TYPE_VIDEO, "V_UNCOMPRESSED", VIDEO, picture));
    put_element(tracks, TRACK_ENTRY,
                track_entry(MatroskaTrack::AUDIO, TRACK_TYPE_AUDIO, "A_PCM/INT/LIT", AUDIO, sound));

    Bytes out;
    put_element(out, EBML, ebml);
    put_id(out, SEGMENT);
    out.insert(out.end(), std::begin(UNKNOWN_SIZE), std::end(UNKNOWN_SIZE));
    put_element(out, INFO, info);
    put_element(out, TRACKS, tracks);
    return out;
}

std::vector<uint8_t> matroska_block_head(MatroskaTrack track, uint64_t microseconds,
                                         uint64_t payload_size) {
    // Track number as a one-byte variable-length integer, timestamp relative to the cluster's
    // (0: one block per cluster), flags.
    const Bytes block_head{static_cast<uint8_t>(0x80 | static_cast<uint8_t>(track)), 0, 0,
                           KEYFRAME};
    Bytes timestamp;
    put_uint(timestamp, CLUSTER_TIMESTAMP, microseconds);

    Bytes block_element;
    put_id(block_element, SIMPLE_BLOCK);
    put_size(block_element, block_head.size() + payload_size);

    Bytes out;
    put_id(out, CLUSTER);
    put_size(out, timestamp.size() + block_element.size() + block_head.size() + payload_size);
    out.insert(out.end(), timestamp.begin(), timestamp.end());
    out.insert(out.end(), block_element.begin(), block_element.end());
    out.insert(out.end(), block_head.begin(), block_head.end());
    return out;
}

}  // namespace retrace
