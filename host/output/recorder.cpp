#include "host/output/recorder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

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
        video_ = std::make_unique<VideoRecorder>(options.video_path, options.filter, !options.quiet,
                                                 options.from);
    }
}

void Recorder::write_shots_before(Tick time, const Frame& frame) {
    for (; next_shot_ < shots_.size() && shots_[next_shot_].when < time; ++next_shot_) {
        write_png(shots_[next_shot_].path, frame);
    }
}

void Recorder::record_frame(Tick retrace, Frame& frame) {
    // A shot whose time came before this retrace shows the frame before this one, or this one
    // when it came even before the first frame was complete.
    write_shots_before(retrace, holding_ ? held_ : frame);
    if (video_) record_video_frame(retrace, frame);
    if (!frames_dir_.empty() && retrace >= from_) {
        std::array<char, 16> name{};
        std::snprintf(name.data(), name.size(), "/%06llu.png",
                      static_cast<unsigned long long>(++frames_written_));
        write_png(frames_dir_ + name.data(), frame);
    }
    if (next_shot_ < shots_.size()) {
        std::swap(held_, frame);
        holding_ = true;
    }
}

void Recorder::record_video_frame(Tick retrace, const Frame& frame) {
    if (retrace < from_) {
        opening_ = frame;
        has_opening_ = true;
        return;
    }
    if (has_opening_ && retrace > from_) video_->frame(from_, opening_);
    has_opening_ = false;
    video_->frame(retrace, frame);
}

void Recorder::finish(Machine& machine) {
    if (next_shot_ < shots_.size() && !holding_) {
        // The program ended before its first frame was complete: show what it left.
        machine.vga().scan_out(held_);
        holding_ = true;
    }
    write_shots_before(NEVER, held_);
    if (wav_) wav_->finish(sample_rate_of_timer(machine.sound_timer_divisor()));
    if (video_) video_->finish(machine.now());
}

}  // namespace retrace
