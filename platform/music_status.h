// What a music player shows of itself to an observer of the machine: the position in the song
// and what each channel plays. The player writes it as it decodes rows and changes volumes;
// observers only read it, and nothing in the machine depends on it.
#pragma once

#include <array>
#include <cstdint>

namespace retrace {

struct MusicStatus {
    static constexpr int CHANNELS = 4;
    static constexpr uint8_t NO_NOTE = 0xFF;

    struct Channel {
        uint8_t instrument = 0;  // 1 to 31; 0 until a note names one
        uint8_t note = NO_NOTE;  // octave in the high nibble, semitone in the low
        uint8_t volume = 0;      // 0 to 64, as the mixer plays it
        uint8_t effect = 0;      // the row's command letter ('A' + n - 1), 0 for none
        uint8_t parameter = 0;
    };

    uint16_t order = 0;
    uint8_t pattern = 0;
    uint8_t row = 0;
    std::array<Channel, CHANNELS> channels{};
};

}  // namespace retrace
