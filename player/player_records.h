// The player's records and constants.
#pragma once

#include <cstdint>

#include "platform/interrupt_handler.h"
#include "player/stm_format.h"

namespace retrace {

constexpr uint16_t MIX_RATE = 8000;
constexpr uint8_t MASTER_VOLUME = 64;
constexpr uint16_t RATE_UNIT_DIVISOR = 790;
constexpr uint16_t TICKS_PER_ROW = 5;
constexpr uint32_t PIT_CLOCK = 1'193'181;
constexpr int VOICE_COUNT = CHANNEL_COUNT;  // voice n plays channel n

// Instrument n is entry n - 1.
struct InstrumentEntry {
    uint32_t sample_start = 0;  // offset of the sample's first byte in the module image
    uint16_t length = 0;
    uint16_t loop_start = 0;
    uint16_t loop_end = 0;  // NO_LOOP: the sample does not loop
    uint8_t default_volume = 0;
};

// What the mixer reads of a voice; the sequencer stages a copy and publishes it whole.
struct MixerSettings {
    uint16_t end = 0;    // the loop end when the sample loops, else its length
    uint32_t step = 0;   // sample bytes per output sample, 16.16 (Step::fixed)
    uint8_t volume = 0;  // VolumeTable row, 0 to 64
};

struct VoiceState {
    // The place in the sample, 16.16: the byte in the high half, the fraction in the low, so
    // that one 32-bit add advances the voice and the byte wraps at 64 K as a 16-bit word does.
    uint32_t position = 0;
    uint16_t position_integer() const { return static_cast<uint16_t>(position >> 16); }
    uint16_t position_fraction() const { return static_cast<uint16_t>(position); }
    // A new byte; the fraction runs on.
    void set_position_integer(uint16_t integer) {
        position = uint32_t{integer} << 16 | position_fraction();
    }

    uint32_t sample_start = 0;
    uint16_t loop_start = 0;
    // A voice that never took an instrument has no sample: with end 0 and no loop the
    // mixer's end test skips it, so it adds nothing to the mix.
    uint16_t loop_end = NO_LOOP;
    MixerSettings mixer;
    // `mixer` as the mix reads it at each sample, made when the engine starts or resets and
    // whenever the settings are published: the end as a 16.16 position, and the VolumeTable
    // row of its volume.
    uint32_t end_position = 0;
    const uint8_t* volume_row = nullptr;
    MixerSettings staged;
    bool changed = false;  // staged settings to publish after the tick's effects
};

struct ChannelState {
    uint8_t note = 0;  // the last note byte started
    uint16_t period = 0;
    RowCommand tick_command = RowCommand::NONE;  // or a command for the row's later ticks
    uint8_t tick_parameter = 0;
};

// The fields that set_mix_rate derives start at the values for MIX_RATE.
struct PlayerState {
    uint16_t order_position = 0;  // the order-list entry of the next row to decode
    uint16_t row_offset = 0;      // that row × 16
    uint16_t ticks_left = 1;
    uint16_t samples_left = 1;
    uint16_t samples_per_tick = 200;
    uint16_t default_samples_per_tick = 200;
    uint16_t mix_rate = MIX_RATE;
    uint8_t rate_unit = 10;
    uint8_t master_volume = MASTER_VOLUME;
    bool speed_set = false;  // a set-speed command took effect in the row being decoded
    uint16_t timer_divisor = 149;
    InterruptHandler saved_timer_vector;
};

// Where the mixer sends its samples.
struct SoundOutput {
    static constexpr uint16_t SOUND_BLASTER_PORT = 0x22C;
    static constexpr uint16_t COVOX_PORT = 0x378;

    uint16_t port = COVOX_PORT;
    // Sound Blaster: the direct-output command before each sample and a wait for the
    // DSP's write buffer before the data byte.
    bool dsp_handshake = false;
};

}  // namespace retrace
