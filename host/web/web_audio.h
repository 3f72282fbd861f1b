// Plays the DAC bytes of a run through the page's audio context as a listener hears them (the
// card's output filter unless told otherwise), resampled by virtual time to the context's rate
// and queued a little ahead, with the rate trimmed to keep the queue's depth steady: the same
// chain as the window's audio device, ending in WebAudio.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/listener/listener_sound.h"
#include "host/window/played_sound.h"
#include "host/window/queue_depth_control.h"
#include "platform/clock.h"

namespace retrace {

class WebAudio final : public PlayedSound {
  public:
    // nullptr when the page plays no sound.
    static std::unique_ptr<WebAudio> open(OutputFilter filter);

    void dac_byte(Tick when, uint8_t value, DacSource source) {
        sound_->dac_byte(when, value, source, pending_);
    }
    // Queues everything up to virtual time `now`; call it every frame.
    void update(Tick now);
    void fade_out() override;
    void restart(Tick from) override;

  private:
    WebAudio(uint32_t rate, OutputFilter filter);
    void queue(const std::vector<int16_t>& samples);

    uint32_t rate_;
    OutputFilter filter_;
    std::unique_ptr<ListenerSound> sound_;
    QueueDepthControl depth_;
    std::vector<int16_t> pending_;
    bool playing_ = false;  // the page's audio context plays what is queued
};

}  // namespace retrace
