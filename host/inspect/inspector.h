// Watches a running machine for the inspector panel: takes an InspectorView at each retrace
// that a picture is made for, and keeps what a single moment cannot show (the last 40 ms of
// sound bytes, interrupt counts over the last second). It only reads the machine.
#pragma once

#include <cstdint>
#include <deque>

#include "host/inspect/inspector_view.h"
#include "platform/machine.h"

namespace retrace {

class Inspector {
  public:
    static constexpr double SCOPE_SECONDS = 0.040;

    // Rates over the last second count from now until a second has passed.
    explicit Inspector(const Machine& machine)
        : machine_(machine),
          counts_{{machine.now(), machine.interrupt_stats(),
                   machine.cpu_load().handler_ticks(machine.now())}} {}

    // Every sound byte of the run, in order.
    void sound_byte(Tick when, uint8_t value);
    // The machine's state now, at the retrace that completed the frame on display.
    const InspectorView& capture(Tick retrace);

  private:
    void capture_mode();
    void capture_raster();
    void capture_interrupts(Tick now);
    void capture_sound(Tick now);

    struct Count {
        Tick when;
        InterruptStats stats;
        Tick in_handlers;
    };

    const Machine& machine_;
    InspectorView view_;
    std::deque<SoundByte> recent_sound_;
    std::deque<Count> counts_;  // one a capture, over the last second
};

}  // namespace retrace
