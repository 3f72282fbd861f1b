#include "host/run/headless_front_end.h"

namespace retrace {

HeadlessFrontEnd::HeadlessFrontEnd(Machine& machine, Recorder& recorder,
                                   std::span<const TimedScanCode> keys)
    : machine_(machine), recorder_(recorder) {
    type_scan_codes(machine.keyboard(), keys);
}

void HeadlessFrontEnd::on_vertical_retrace(Tick when) {
    // Scanning out costs far more than the rest of a frame's host work: only when needed.
    if (!recorder_.wants_frame()) return;
    machine_.vga().scan_out(frame_);
    recorder_.record_frame(when, frame_, machine_.cpu_load().late_frames());
}

}  // namespace retrace
