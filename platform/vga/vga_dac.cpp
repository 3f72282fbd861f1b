// The DAC's writes as the beam meets them. Each write of a frame is kept with the scan line the
// beam was on, so that the scan-out can show a colour changed in the middle of the display
// from that line down (raster bars, a flickering border) instead of for the whole frame.
#include "platform/vga/vga.h"

namespace retrace {
namespace {

constexpr uint16_t DAC_COMPONENTS = 768;

}  // namespace

void Vga::write_dac_component(uint8_t value) {
    const uint64_t dots = dots_since_epoch(scheduler_.now());
    const uint64_t frame = dots / timing_.frame_dots;
    if (frame != dac_frame_) {
        // The first write of a frame: the DAC as it stands is what the frame began with.
        dac_frame_ = frame;
        dac_at_frame_top_ = dac_;
        dac_writes_.clear();
    }
    const auto line = static_cast<uint16_t>(dots % timing_.frame_dots / timing_.dots_per_line);
    dac_writes_.push_back({line, dac_write_index_, static_cast<uint8_t>(value & 0x3F)});
    dac_[dac_write_index_] = value & 0x3F;
    dac_write_index_ = (dac_write_index_ + 1) % DAC_COMPONENTS;
}

Vga::FrameDac Vga::frame_dac() const {
    if (dots_since_epoch(scheduler_.now()) / timing_.frame_dots == dac_frame_) {
        return {dac_at_frame_top_, dac_writes_};
    }
    return {dac_, {}};
}

}  // namespace retrace
