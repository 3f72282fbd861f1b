// The few parts of a Matroska stream that carry raw pictures and sound with exact timestamps to
// ffmpeg through a pipe: a header with one video track (RGB, 24 bits a pixel, of a fixed size)
// and one audio track (signed 16-bit little-endian mono PCM), then one cluster per block, each
// stamped in microseconds. Blocks of both tracks may interleave in any order of time.
#pragma once

#include <cstdint>
#include <vector>

namespace retrace {

enum class MatroskaTrack : uint8_t { VIDEO = 1, AUDIO = 2 };

std::vector<uint8_t> matroska_header(int width, int height, uint32_t audio_rate);

// Everything of a block up to its payload, which follows: `payload_size` bytes of pixels or
// samples for `track`, presented at `microseconds`.
std::vector<uint8_t> matroska_block_head(MatroskaTrack track, uint64_t microseconds,
                                         uint64_t payload_size);

}  // namespace retrace
