// Where the bytes that reach a sound DAC go: counted, the device and the timer rate of the
// first one remembered (the first device to play is the one the program chose, and the timer
// then paces the samples), and each one handed to the host's observer at its virtual time,
// or held for it in blocks when it takes them so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/machine_observer.h"
#include "platform/pit.h"
#include "platform/scheduler.h"

namespace retrace {

// A DAC that a sample byte can reach.
enum class SoundDevice { NONE, SOUND_BLASTER, COVOX };

class DacOutput {
  public:
    static constexpr size_t BLOCK = 4096;

    DacOutput(const Scheduler& scheduler, const Pit& pit) : scheduler_(scheduler), pit_(pit) {}

    void play(SoundDevice device, uint8_t value) {
        // The machine's first byte is also the first of the program's share.
        if (bytes_ == share_start_) [[unlikely]] {
            share_device_ = device;
            if (bytes_ == 0) {
                device_used_ = device;
                timer_divisor_ = pit_.divisor();
            }
        }
        ++bytes_;
        if (next_ != block_end_) {
            *next_++ = {scheduler_.now(), value};
            if (next_ == block_end_) hand_over();
            return;
        }
        if (observer_) observer_->on_sound_byte(scheduler_.now(), value);
    }

    // Hands over the bytes held for the observer, if it takes blocks.
    void hand_over() {
        SoundByte* const first = block_.data();
        if (next_ == first) return;
        const std::span<const SoundByte> held(first, next_);
        next_ = first;
        observer_->on_sound_bytes(held);
    }
    // Hands over what the old observer is owed, then serves the new one.
    void set_observer(MachineObserver* observer) {
        hand_over();
        observer_ = observer;
        block_.resize(observer && observer->takes_sound_in_blocks() ? BLOCK : 0);
        next_ = block_.data();
        block_end_ = next_ + block_.size();
    }

    // A program's share starts when it does: its bytes, and the DAC its first one reached.
    void begin_share() {
        share_start_ = bytes_;
        share_device_ = SoundDevice::NONE;
    }
    uint64_t share_bytes() const { return bytes_ - share_start_; }
    SoundDevice share_device() const { return share_device_; }

    uint64_t bytes() const { return bytes_; }
    SoundDevice device_used() const { return device_used_; }
    uint16_t timer_divisor() const { return timer_divisor_; }

  private:
    const Scheduler& scheduler_;
    const Pit& pit_;
    MachineObserver* observer_ = nullptr;
    std::vector<SoundByte> block_;  // empty: each byte goes to the observer at once
    // The block's next free entry and its end: equal when the bytes are not held.
    SoundByte* next_ = nullptr;
    SoundByte* block_end_ = nullptr;
    uint64_t bytes_ = 0;
    SoundDevice device_used_ = SoundDevice::NONE;
    uint16_t timer_divisor_ = 0;
    uint64_t share_start_ = 0;
    SoundDevice share_device_ = SoundDevice::NONE;
};

}  // namespace retrace
