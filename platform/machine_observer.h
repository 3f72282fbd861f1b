// Host hooks, called from inside the machine at the virtual time of the event.
#pragma once

#include <cstdint>
#include <span>

#include "platform/clock.h"

namespace retrace {

// A byte that reached a sound DAC, and when.
struct SoundByte {
    Tick when;
    uint8_t value;
    bool operator==(const SoundByte&) const = default;
};

class MachineObserver {
  public:
    virtual ~MachineObserver() = default;
    // The beam entered the vertical retrace: the frame just scanned is complete.
    virtual void on_vertical_retrace(Tick) {}
    // The program has done its work for a frame and begins to wait for the vertical retrace.
    // With the busy ticks of each frame (Machine::cpu_load().last_frame_busy(), read at
    // on_vertical_retrace) this is what a coloured border showed: where the beam was when the
    // frame's work ended, and how much of the frame the CPU had to spare.
    virtual void on_retrace_wait(Tick) {}
    // A byte reached the Sound Blaster's DAC or the Covox.
    virtual void on_sound_byte(Tick, uint8_t) {}

    // An observer that only keeps the bytes, and does nothing to the machine on seeing one,
    // may take them in blocks instead of one call each: the machine then hands over the bytes
    // it holds, in order, when it holds a block, before any other call to the observer, and
    // when the observer is replaced (set_observer(nullptr) at the end of a run).
    virtual bool takes_sound_in_blocks() const { return false; }
    virtual void on_sound_bytes(std::span<const SoundByte>) {}
};

}  // namespace retrace
