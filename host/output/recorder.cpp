#include "host/output/recorder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "host/inspect/panel_painter.h"
#include "host/output/png_writer.h"

namespace retrace {

uint32_t sample_rate_of_timer(uint16_t divisor) {
    constexpr uint32_t PIT_HZ = 1'193'182;
    const uint32_t counts = divisor == 0 ? 65'536 : divisor;
    return (PIT_HZ + counts / 2) / counts;
}

Recorder::Recorder(const HostOptions& options)
    : from_(options.from), shots_(options.shots), frames_dir_(options.frames_dir) {
    std::stable_sort(shots_.begin(), shots_.end(),
                     [](const ShotRequest& a, const ShotRequest& b) { return a.when < b.when; });
    if (!options.wav_path.empty()) wav_ = std::make_unique<WavWriter>(options.wav_path);
    if (!options.video_path.empty()) {
        // The inspector's pictures are made at their own size with the picture drawn sharp.
        const VideoPictures pictures =
            options.inspect ? VideoPictures{Look::SHARP, PanelLayout::WIDTH, PanelLayout::HEIGHT}
                            : VideoPictures{options.look};
        video_ = std::make_unique<VideoRecorder>(options.video_path, options.filter, !options.quiet,
                                                 pictures, options.from);
    }
}

void Recorder::write_shots_before(Tick time, const Frame& frame) {
    for (; next_shot_ < shots_.size() && shots_[next_shot_].when < time; ++next_shot_) {
        write_picture(shots_[next_shot_].path, frame);
    }
}

void Recorder::write_picture(const std::string& path, const Frame& frame) const {
    write_png(path, frame, inspector_ ? PixelShape::SQUARE : PixelShape::MONITOR_4_3);
}

void Recorder::add_panel(Tick retrace, Frame& frame) {
    if (!inspector_) return;
    paint_inspected_frame(inspector_->capture(retrace), frame, composite_);
    std::swap(frame, composite_);
}

void Recorder::record_frame(Tick retrace, Frame& frame, uint64_t late_frames) {
    add_panel(retrace, frame);
    // A shot whose time came before this retrace shows the frame before this one, or this one
    // when it came even before the first frame was complete.
    write_shots_before(retrace, holding_ ? held_ : frame);
    if (video_) record_video_frame(retrace, frame, late_frames);
    if (!frames_dir_.empty() && retrace >= from_) {
        std::array<char, 16> name{};
        std::snprintf(name.data(), name.size(), "/%06llu.png",
                      static_cast<unsigned long long>(++frames_written_));
        write_picture(frames_dir_ + name.data(), frame);
    }
    if (next_shot_ < shots_.size()) {
        std::swap(held_, frame);
        holding_ = true;
    }
}

void Recorder::record_video_frame(Tick retrace, const Frame& frame, uint64_t late_frames) {
    if (retrace < from_) {
        opening_ = frame;
        has_opening_ = true;
        return;
    }
    if (has_opening_ && retrace > from_) video_->frame(from_, opening_, late_frames);
    has_opening_ = false;
    video_->frame(retrace, frame, late_frames);
}

std::vector<ShotRequest> Recorder::finish(Machine& machine) {
    if (next_shot_ < shots_.size() && !holding_) {
        // The program ended before its first frame was complete: show what it left.
        machine.vga().scan_out(held_);
        add_panel(machine.now(), held_);
        holding_ = true;
    }
    // The screen keeps the last frame after the run; shots past the end show it too.
    const auto past_end = std::upper_bound(
        shots_.begin() + static_cast<std::ptrdiff_t>(next_shot_), shots_.end(), machine.now(),
        [](Tick end, const ShotRequest& shot) { return end < shot.when; });
    std::vector<ShotRequest> late(past_end, shots_.end());
    write_shots_before(NEVER, held_);
    if (wav_) wav_->finish(sample_rate_of_timer(machine.sound_timer_divisor()));
    if (video_) video_->finish(machine.now(), machine.cpu_load().late_frames());
    return late;
}

}  // namespace retrace
