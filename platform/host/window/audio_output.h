// Plays the DAC bytes of a run through the host's audio device: resampled by virtual time to the
// device's rate, queued a little ahead, with the rate trimmed to keep the queue's depth steady.
// Usable by anything that produces DAC bytes with virtual times (the window front end, a
// command-line module player).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/host/window/dac_resampler.h"
#include "platform/host/window/queue_depth_control.h"

namespace retrace {

class AudioOutput {
  public:
    // Opens the default audio device; nullptr when there is none (the run goes on silent).
    static std::unique_ptr<AudioOutput> open();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void dac_byte(Tick when, uint8_t value) { resampler_.set_level(when, value, pending_); }
    // Queues everything up to virtual time `now`; call it regularly (every frame).
    void update(Tick now);
    // Waits, for a bounded time, until the queued sound has played.
    void drain();

  private:
    AudioOutput(SDL_AudioDeviceID device, uint32_t rate);
    size_t queued_samples() const;
    void queue(const std::vector<int16_t>& samples);

    SDL_AudioDeviceID device_;
    DacResampler resampler_;
    QueueDepthControl depth_;
    std::vector<int16_t> pending_;
    bool started_ = false;
};

}  // namespace retrace
