// The beam: where it is at a given tick, when it next enters the vertical retrace, and what
// input status 1 shows meanwhile. All in integer dots counted from the frame's restart.
#include "platform/vga/vga.h"

namespace retrace {
namespace {

constexpr uint8_t STATUS_DISPLAY_DISABLED = 0x01;
constexpr uint8_t STATUS_VERTICAL_RETRACE = 0x08;

}  // namespace

void Vga::timing_changed() {
    // The frame in progress ends here, and the next begins at the new epoch.
    if (timing_.frame_dots != 0) {
        const uint64_t dots = dots_since_epoch(scheduler_.now());
        frames_before_epoch_ += (dots + timing_.frame_dots - 1) / timing_.frame_dots;
    }
    timing_ = CrtcTiming::from_registers(crtc_, sequencer_[1], misc_output_);
    timing_epoch_ = scheduler_.now();
    kept_frame_ = NO_FRAME;  // frames are counted afresh from the new epoch
    scheduler_.set_due(EventSource::VERTICAL_RETRACE, next_vertical_retrace(timing_epoch_));
}

uint64_t Vga::dots_since_epoch(Tick t) const {
    const Tick elapsed = t > timing_epoch_ ? t - timing_epoch_ : 0;
    // 128 bits: hours of ticks times a 28 MHz clock no longer fit in 64.
    return static_cast<uint64_t>(static_cast<unsigned __int128>(elapsed) * timing_.dot_hz /
                                 MASTER_HZ);
}

Tick Vga::next_vertical_retrace(Tick after) const {
    if (!timing_.has_retrace()) return NEVER;
    const uint64_t frame = timing_.frame_dots;
    const uint64_t retrace_dot =
        static_cast<uint64_t>(timing_.retrace_start) * timing_.dots_per_line;
    // The first tick whose dot count reaches `dot`.
    const auto tick_of_dot = [this](uint64_t dot) {
        const unsigned __int128 scaled = static_cast<unsigned __int128>(dot) * MASTER_HZ;
        return timing_epoch_ + static_cast<Tick>((scaled + timing_.dot_hz - 1) / timing_.dot_hz);
    };
    // Both dot clocks outrun the master clock, so no two ticks share a dot: the first tick of
    // any dot not yet passed at `after` comes no earlier than `after`.
    const uint64_t after_dot = dots_since_epoch(after);
    uint64_t dot = after_dot - after_dot % frame + retrace_dot;
    if (dot < after_dot) dot += frame;
    return tick_of_dot(dot);
}

bool Vga::in_vertical_retrace(Tick t) const {
    return input_status_1(t) & STATUS_VERTICAL_RETRACE;
}

double Vga::frames_per_second() const {
    return static_cast<double>(timing_.dot_hz) / static_cast<double>(timing_.frame_dots);
}

uint8_t Vga::input_status_1(Tick t) const {
    const uint64_t dot = dot_in_frame(t);
    const uint8_t flags = timing_.line_flags[dot / timing_.dots_per_line];
    const bool displayed =
        (flags & CrtcTiming::DISPLAYED) && dot % timing_.dots_per_line < timing_.display_dots;
    return (flags & CrtcTiming::RETRACE ? STATUS_VERTICAL_RETRACE : 0) |
           (displayed ? 0 : STATUS_DISPLAY_DISABLED);
}

}  // namespace retrace
