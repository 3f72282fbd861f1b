// What a listener hears of the DAC bytes of a run, as signed 16-bit samples at an output rate.
//
// The bytes arrive at exact virtual times, one per timer interrupt. They become a held-sample
// signal at the timer's rate: slot s starts at t0 + s * period (t0: the first byte) and holds
// the byte whose time rounds to it, or the level before when none came, as the DAC's latch
// does. A byte after a silence of REALIGN_GAP or more starts the slots anew at its own time:
// a program that starts playing programs the timer afresh, at a phase of its own, and its bytes
// could otherwise fall near the middle between two slots, where the jitter of interrupt
// latency would put two bytes into one slot and drop one. Each slot is drawn as a staircase of a
// few steps at an internal rate at or above the output rate, passed through the card's analogue
// output filter, and resampled to the output rate by libsamplerate's band-limited converter. Before
// the first byte the output is silence, counted in output samples by virtual time, so that sound
// and picture never drift apart.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/listener/analogue_output_filter.h"
#include "platform/clock.h"
#include "platform/machine.h"

typedef struct SRC_STATE_tag SRC_STATE;

namespace retrace {

// Where the bytes come from: the DAC that plays them and the timer divisor that paces them.
struct DacSource {
    SoundDevice device;
    uint16_t timer_divisor;
};

inline DacSource dac_source_of(const Machine& machine) {
    return {machine.sound_device_used(), machine.sound_timer_divisor()};
}

class ListenerSound {
  public:
    static constexpr Tick REALIGN_GAP = MASTER_HZ / 10;

    // The listener starts hearing at virtual time `start`: output sample 0 stands for it.
    ListenerSound(OutputFilter filter, uint32_t output_rate, Tick start = 0);
    ~ListenerSound();
    ListenerSound(const ListenerSound&) = delete;
    ListenerSound& operator=(const ListenerSound&) = delete;

    // The DAC takes `value` at `when` (not before the last byte). The first byte fixes the
    // slot period and the filter. Samples that complete on the way are appended to `out`.
    void dac_byte(Tick when, uint8_t value, DacSource source, std::vector<int16_t>& out);
    // Appends the samples of the slots that no later byte can change any more by `when`. The
    // resampler holds back a few milliseconds of them until it has seen what follows.
    void render_until(Tick when, std::vector<int16_t>& out);
    // Renders up to `end` and lets the resampler give out all it holds. Call once, last.
    void finish(Tick end, std::vector<int16_t>& out);

    // Output samples per virtual second become output_rate * factor: a factor slightly off 1
    // lets a player track an audio device whose clock differs a little from the host's.
    void set_rate_factor(double factor);
    // The last sample given out (0 before any).
    int16_t last_sample() const { return last_sample_; }

  private:
    struct Slots {
        Tick first_byte;  // t0
        Tick period;      // master ticks per timer count-down
        int steps;        // internal samples per slot
        double internal_rate;
        AnalogueOutputFilter filter;
        int64_t next;  // the first slot not yet drawn
    };

    void start_slots(Tick when, DacSource source, std::vector<int16_t>& out);
    void realign_slots(Tick when);
    void silence_until(Tick when, std::vector<int16_t>& out);
    void draw_slots_before(int64_t slot);
    void resample(bool end_of_input, std::vector<int16_t>& out);
    double ratio() const { return output_rate_ * rate_factor_ / slots_->internal_rate; }

    OutputFilter filter_choice_;
    double output_rate_;
    double rate_factor_ = 1;
    // Silence before the first byte: output sample n stands for tick start + n * MASTER_HZ / rate.
    Tick silence_end_;
    double silence_samples_ = 0;  // output samples given out as silence, with the fraction
    std::optional<Slots> slots_;
    Tick last_byte_ = 0;
    float level_ = 0;                 // the DAC level of the open slot, -1 to just below 1
    std::vector<float> staircase_;    // filtered internal samples waiting for the resampler
    std::vector<float> resampled_;    // the resampler's output buffer
    SRC_STATE* resampler_ = nullptr;  // made with the slots, when the rate is known
    int16_t last_sample_ = 0;
};

// Samples as the bytes of 16-bit little-endian PCM, appended to `out`.
void append_little_endian(std::span<const int16_t> samples, std::vector<uint8_t>& out);

}  // namespace retrace
