// Reads back a sound recording as --wav writes it: 8-bit unsigned mono PCM, one byte per timer
// interrupt, at the timer's rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace retrace {

struct DacRecording {
    uint32_t sample_rate;
    std::vector<uint8_t> bytes;
};

// Throws std::runtime_error, in one line naming the file, for a file that cannot be read or is
// not such a WAV file. A data chunk cut short gives the bytes that are there.
DacRecording read_dac_wav(const std::string& path);

}  // namespace retrace
