// What the scan-out takes at the top of a frame, as it was then: the start address, which the
// CRTC latches once a frame before the first displayed line, and the DAC, with each DAC write
// of the frame kept with the beam's position. The scan-out can so show a colour changed in the
// middle of the display from that pixel on (raster bars, a flash across part of a line), and a
// start address written during the display only from the next frame.
#include "platform/vga/vga.h"

namespace retrace {

void Vga::keep_frame_top() {
    const uint64_t frame = frame_at(scheduler_.now());
    if (frame == kept_frame_) return;
    // Nothing kept has changed yet in this frame: the values as they stand are its top's.
    earlier_dac_writes_.clear();
    if (kept_frame_ != NO_FRAME && kept_frame_ + 1 == frame) earlier_dac_writes_.swap(dac_writes_);
    kept_frame_ = frame;
    start_address_at_frame_top_ = start_address();
    dac_at_frame_top_ = dac_;
    dac_writes_.clear();
}

void Vga::write_dac_component(uint8_t value) {
    keep_frame_top();
    const uint64_t dot = dot_in_frame(scheduler_.now());
    dac_writes_.push_back({static_cast<uint16_t>(dot / timing_.dots_per_line),
                           static_cast<uint16_t>(dot % timing_.dots_per_line), dac_write_index_,
                           static_cast<uint8_t>(value & 0x3F)});
    dac_[dac_write_index_] = value & 0x3F;
    dac_write_index_ = static_cast<uint16_t>((dac_write_index_ + 1) % dac_.size());
}

Vga::FrameTop Vga::frame_top() const {
    if (frame_at(scheduler_.now()) == kept_frame_) {
        return {start_address_at_frame_top_, dac_at_frame_top_, dac_writes_};
    }
    return {start_address(), dac_, {}};
}

std::vector<Vga::DacWrite> Vga::dac_writes_since_retrace() const {
    const uint64_t frame = frame_at(scheduler_.now());
    std::span<const DacWrite> before, during;
    if (kept_frame_ == frame) {
        before = earlier_dac_writes_;
        during = dac_writes_;
    } else if (kept_frame_ != NO_FRAME && kept_frame_ + 1 == frame) {
        before = dac_writes_;
    }
    std::vector<DacWrite> writes;
    for (const DacWrite& write : before) {
        if (write.line >= timing_.retrace_start) writes.push_back(write);
    }
    writes.insert(writes.end(), during.begin(), during.end());
    return writes;
}

}  // namespace retrace
