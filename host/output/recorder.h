// Writes what the command line asked to keep of a run: the shots, every frame (--frames), the
// sound (--wav) and a video (--video), the last three from the time of --from on. Both front ends
// feed it; it tells them which frames it needs, so that a run that keeps no pictures never scans
// one out.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/listener/listener_sound.h"
#include "host/output/video_recorder.h"
#include "host/output/wav_writer.h"
#include "host/run/options.h"
#include "platform/machine.h"

namespace retrace {

// The WAV rate: 1,193,182 / divisor, rounded (divisor 0 means 65,536).
uint32_t sample_rate_of_timer(uint16_t divisor);

class Recorder {
  public:
    // Opens the WAV file and starts the video. Throws std::runtime_error when it cannot.
    explicit Recorder(const HostOptions& options);

    // Whether the next completed frame must be passed to record_frame: always for --frames and
    // --video, and while a shot is pending (any frame might turn out to be the last one before the
    // shot's time, or before the program ends).
    bool wants_frame() const {
        return !frames_dir_.empty() || video_ || next_shot_ < shots_.size();
    }
    // May keep the frame's pixels, leaving `frame` with an older picture of any size: the
    // caller scans the next frame over it (a swap instead of a copy at every retrace).
    void record_frame(Tick retrace, Frame& frame);
    void record_sound(Tick when, uint8_t sample, DacSource source) {
        if (when < from_) return;
        if (wav_) wav_->append(sample);
        if (video_) video_->dac_byte(when, sample, source);
    }
    void record_sound(std::span<const SoundByte> bytes, DacSource source) {
        for (const SoundByte& byte : bytes) record_sound(byte.when, byte.value, source);
    }

    // Writes the shots still pending (their time came after the last frame) and completes
    // the WAV file and the video. Throws std::runtime_error on a write error.
    void finish(Machine& machine);

  private:
    void write_shots_before(Tick time, const Frame& frame);

    void record_video_frame(Tick retrace, const Frame& frame);

    Tick from_;                       // frames, sound and video begin here
    std::vector<ShotRequest> shots_;  // in time order
    size_t next_shot_ = 0;
    std::string frames_dir_;
    uint64_t frames_written_ = 0;
    std::unique_ptr<WavWriter> wav_;
    std::unique_ptr<VideoRecorder> video_;
    Frame held_;  // the last frame recorded while shots are pending
    // The last frame before `from_`: the one on display when the video starts.
    Frame opening_;
    bool has_opening_ = false;
    bool holding_ = false;
};

}  // namespace retrace
