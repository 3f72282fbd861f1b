// Plays the DAC bytes of a run through the host's audio device as a listener hears them (through
// the card's output filter unless told otherwise), resampled by virtual time to the device's
// rate, queued a little ahead, with the rate trimmed to keep the queue's depth steady.
// Usable by anything that produces DAC bytes with virtual times (the window front end, a
// command-line module player).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/listener/listener_sound.h"
#include "host/window/played_sound.h"
#include "host/window/queue_depth_control.h"
#include "platform/clock.h"

namespace retrace {

class AudioOutput final : public PlayedSound {
  public:
    // Opens the default audio device; nullptr when there is none (the run goes on silent).
    static std::unique_ptr<AudioOutput> open(OutputFilter filter = OutputFilter::CARD);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void dac_byte(Tick when, uint8_t value, DacSource source) {
        sound_->dac_byte(when, value, source, pending_);
    }
    // Queues everything up to virtual time `now`; call it regularly (every frame).
    void update(Tick now);
    // Stops the sound within a few milliseconds, fading out what plays (a pause, a seek).
    void fade_out() override;
    // Sound goes on from virtual time `from` (after a pause or a seek): what is queued fades
    // out, and the DAC bytes from `from` on fade in after the queue's usual lead.
    void restart(Tick from) override;
    // Waits, for a bounded time, until the queued sound has played.
    void drain();

  private:
    AudioOutput(SDL_AudioDeviceID device, uint32_t rate, OutputFilter filter);
    size_t queued_samples() const;
    void queue(const std::vector<int16_t>& samples);
    void fade_in(std::vector<int16_t>& samples);

    SDL_AudioDeviceID device_;
    uint32_t rate_;
    OutputFilter filter_;
    std::unique_ptr<ListenerSound> sound_;
    QueueDepthControl depth_;
    std::vector<int16_t> pending_;
    std::vector<int16_t> recent_;  // the samples queued last, as many as the queue may hold
    size_t fade_in_done_ = 0;      // samples of the fade-in given out since a restart
    bool started_ = false;
};

}  // namespace retrace
