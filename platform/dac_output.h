// Where the bytes that reach a sound DAC go: counted, the device and the timer rate of the
// first one remembered (the first device to play is the one the program chose, and the timer
// then paces the samples), and each one handed to the host's observer at its virtual time.
#pragma once

#include <cstdint>

#include "platform/machine_observer.h"
#include "platform/pit.h"
#include "platform/scheduler.h"

namespace retrace {

// A DAC that a sample byte can reach.
enum class SoundDevice { NONE, SOUND_BLASTER, COVOX };

class DacOutput {
  public:
    // `observer` is the machine's, as it stands when each byte is played.
    DacOutput(const Scheduler& scheduler, const Pit& pit, MachineObserver* const& observer)
        : scheduler_(scheduler), pit_(pit), observer_(observer) {}

    void play(SoundDevice device, uint8_t value) {
        if (bytes_++ == 0) {
            device_used_ = device;
            timer_divisor_ = pit_.divisor();
        }
        if (observer_) observer_->on_sound_byte(scheduler_.now(), value);
    }

    uint64_t bytes() const { return bytes_; }
    SoundDevice device_used() const { return device_used_; }
    uint16_t timer_divisor() const { return timer_divisor_; }

  private:
    const Scheduler& scheduler_;
    const Pit& pit_;
    MachineObserver* const& observer_;
    uint64_t bytes_ = 0;
    SoundDevice device_used_ = SoundDevice::NONE;
    uint16_t timer_divisor_ = 0;
};

}  // namespace retrace
