#include "host/inspect/inspector.h"

#include <algorithm>
#include <cmath>

namespace retrace {
namespace {

constexpr uint8_t SEQ_MEMORY_MODE = 4, MEMORY_MODE_CHAIN_4 = 0x08;
constexpr uint8_t GC_MISC = 6, GC_MISC_GRAPHICS = 0x01;
constexpr uint8_t CRTC_OVERFLOW = 7, CRTC_MAX_SCAN_LINE = 9, CRTC_OFFSET = 0x13;
constexpr uint8_t CRTC_UNDERLINE_LOCATION = 0x14, UNDERLINE_DOUBLEWORD = 0x40;
constexpr uint8_t CRTC_LINE_COMPARE = 0x18;
constexpr uint8_t ATTR_MODE_CONTROL = 0x10, MODE_BLINK = 0x08;

}  // namespace

void Inspector::sound_byte(Tick when, uint8_t value) {
    recent_sound_.push_back({when, value});
    const Tick keep = seconds_to_ticks(SCOPE_SECONDS);
    while (!recent_sound_.empty() && recent_sound_.front().when + keep < when) {
        recent_sound_.pop_front();
    }
}

const InspectorView& Inspector::capture(Tick retrace) {
    view_.when = retrace;
    view_.seconds = ticks_to_seconds(retrace);
    capture_mode();
    capture_raster();
    capture_interrupts(retrace);
    capture_sound(retrace);
    const MusicStatus* music = machine_.music_status();
    view_.music = music ? std::optional<MusicStatus>(*music) : std::nullopt;
    view_.frame_busy = machine_.cpu_load().last_frame_busy();
    view_.frame_length = view_.refresh_hz > 0
                             ? static_cast<Tick>(static_cast<double>(MASTER_HZ) / view_.refresh_hz)
                             : 0;
    view_.late_frames = machine_.cpu_load().late_frames();
    return view_;
}

void Inspector::capture_mode() {
    const Vga& vga = machine_.vga();
    const CrtcTiming& timing = vga.timing();
    view_.bios_mode = vga.mode();
    view_.text_mode = !(vga.graphics(GC_MISC) & GC_MISC_GRAPHICS);
    view_.chain_4 = vga.sequencer(SEQ_MEMORY_MODE) & MEMORY_MODE_CHAIN_4;
    view_.dot_clock_mhz = static_cast<double>(timing.dot_hz) / 1e6;
    view_.dots_per_char = static_cast<int>(timing.dots_per_char);
    view_.total_lines = static_cast<int>(timing.total_lines);
    view_.displayed_lines = static_cast<int>(
        std::count_if(timing.line_flags.begin(), timing.line_flags.begin() + timing.total_lines,
                      [](uint8_t flags) { return flags & CrtcTiming::DISPLAYED; }));
    view_.refresh_hz = vga.frames_per_second();
    view_.offset = vga.crtc(CRTC_OFFSET);
    const uint8_t overflow = vga.crtc(CRTC_OVERFLOW), max_scan = vga.crtc(CRTC_MAX_SCAN_LINE);
    view_.line_compare = vga.crtc(CRTC_LINE_COMPARE) | ((overflow & 0x10) ? 0x100 : 0) |
                         ((max_scan & 0x40) ? 0x200 : 0);
    view_.start_address = vga.frame_start_address();

    // A line of pixels comes from `offset * 2` consecutive offsets, four planes each.
    const int lines_per_row = ((max_scan & 0x1F) + 1) * ((max_scan & 0x80) ? 2 : 1);
    view_.memory_quads_per_row = std::max(1, view_.offset * 2);
    view_.memory_offsets =
        (vga.crtc(CRTC_UNDERLINE_LOCATION) & UNDERLINE_DOUBLEWORD) ? 0x4000 : 0x10000;
    view_.memory_rows_shown = view_.displayed_lines / lines_per_row;
    view_.width = static_cast<int>(timing.display_dots) / (view_.text_mode ? 1 : 2);
    view_.height = view_.memory_rows_shown;
    view_.text_colours = vga.text_colour_entries();
    view_.text_background_mask = (vga.attribute(ATTR_MODE_CONTROL) & MODE_BLINK) ? 0x07 : 0x0F;
    view_.text_scan_lines = (max_scan & 0x1F) + 1;

    view_.planes.resize(4 * Vga::PLANE_SIZE);
    for (int plane = 0; plane < 4; ++plane) {
        const auto& bytes = vga.plane(plane);
        std::copy(bytes.begin(), bytes.end(), view_.planes.begin() + plane * Vga::PLANE_SIZE);
    }
}

void Inspector::capture_raster() {
    const Vga& vga = machine_.vga();
    const CrtcTiming& timing = vga.timing();
    view_.dac = vga.dac();
    view_.dac_changed.reset();
    view_.line_marks.assign(timing.total_lines, 0);
    view_.line_dac_entry.assign(timing.total_lines, 0);
    int first_displayed = -1;
    for (uint32_t line = 0; line < timing.total_lines; ++line) {
        const uint8_t flags = timing.line_flags[line];
        if (flags & CrtcTiming::DISPLAYED) {
            view_.line_marks[line] |= InspectorView::DISPLAYED;
            if (first_displayed < 0) first_displayed = static_cast<int>(line);
        }
        if (flags & CrtcTiming::RETRACE) view_.line_marks[line] |= InspectorView::RETRACE;
    }
    // The CRTC latches the start address once a frame, just before its first displayed line.
    if (first_displayed >= 0) {
        view_.line_marks[std::max(first_displayed - 1, 0)] |= InspectorView::START_LATCHED;
    }
    const std::vector<Vga::DacWrite> writes = vga.dac_writes_since_retrace();
    view_.dac_writes = static_cast<int>(writes.size());
    for (const Vga::DacWrite& write : writes) {
        const uint16_t entry = write.component / 3;
        view_.dac_changed.set(entry);
        if (write.line < view_.line_marks.size()) {
            if (!(view_.line_marks[write.line] & InspectorView::DAC_WRITE)) {
                view_.line_dac_entry[write.line] = entry;
            }
            view_.line_marks[write.line] |= InspectorView::DAC_WRITE;
        }
    }
}

void Inspector::capture_interrupts(Tick now) {
    const Pit& pit = machine_.pit();
    view_.timer_divisor = pit.divisor();
    view_.timer_hz = static_cast<double>(MASTER_HZ) / TICKS_PER_PIT_COUNT /
                     (view_.timer_divisor == 0 ? 65536.0 : view_.timer_divisor);

    counts_.push_back({now, machine_.interrupt_stats(), machine_.cpu_load().handler_ticks(now)});
    while (counts_.size() > 2 && counts_[1].when + MASTER_HZ <= now) counts_.pop_front();
    const Count& first = counts_.front();
    const double span = ticks_to_seconds(now - first.when);
    for (size_t line = 0; line < view_.interrupts_per_second.size(); ++line) {
        const uint64_t served = counts_.back().stats.served[line] - first.stats.served[line];
        view_.interrupts_per_second[line] = span > 0 ? static_cast<double>(served) / span : 0;
    }
    const Tick handled = counts_.back().in_handlers - first.in_handlers;
    view_.handler_share = span > 0 ? ticks_to_seconds(handled) / span : 0;
}

void Inspector::capture_sound(Tick now) {
    view_.sound_device = machine_.sound_device_used();
    view_.scope.clear();
    const Tick from =
        now > seconds_to_ticks(SCOPE_SECONDS) ? now - seconds_to_ticks(SCOPE_SECONDS) : 0;
    double sum = 0;
    for (const SoundByte& byte : recent_sound_) {
        if (byte.when < from || byte.when > now) continue;
        view_.scope.push_back(byte.value);
        const double deviation = (static_cast<double>(byte.value) - 128.0) / 128.0;
        sum += deviation * deviation;
    }
    view_.level =
        view_.scope.empty() ? 0 : std::sqrt(sum / static_cast<double>(view_.scope.size()));
}

}  // namespace retrace
