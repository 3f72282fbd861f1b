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

#include "host/inspect/inspector.h"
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
    // From now on every picture kept shows the frame beside the inspector's panel of `machine`
    // as it was at the frame's retrace (--inspect).
    void inspect(const Machine& machine) { inspector_.emplace(machine); }

    // Whether the next completed frame must be passed to record_frame: always for --frames and
    // --video, and while a shot is pending (any frame might turn out to be the last one before the
    // shot's time, or before the program ends).
    bool wants_frame() const {
        return !frames_dir_.empty() || video_ || next_shot_ < shots_.size();
    }
    // May keep the frame's pixels, leaving `frame` with an older picture of any size: the
    // caller scans the next frame over it (a swap instead of a copy at every retrace).
    // `late_frames` so far, for the progress line.
    void record_frame(Tick retrace, Frame& frame, uint64_t late_frames);
    void record_sound(Tick when, uint8_t sample, DacSource source) {
        if (inspector_) inspector_->sound_byte(when, sample);
        if (when < from_) return;
        if (wav_) wav_->append(sample);
        if (video_) video_->dac_byte(when, sample, source);
    }
    void record_sound(std::span<const SoundByte> bytes, DacSource source) {
        if (inspector_ || video_ || !wav_) {
            for (const SoundByte& byte : bytes) record_sound(byte.when, byte.value, source);
            return;
        }
        // Only the WAV file takes sound: the block's checks made once. The bytes come in time
        // order, so those before the start of the recording lead the block.
        size_t early = 0;
        while (early < bytes.size() && bytes[early].when < from_) ++early;
        wav_->append(bytes.subspan(early), [](const SoundByte& byte) { return byte.value; });
    }

    // Writes the shots still pending (their time came after the last frame) and completes
    // the WAV file and the video. A shot whose time lies past the end of the run holds the last
    // frame; those shots are returned, for a note to the user. Throws std::runtime_error on a
    // write error.
    std::vector<ShotRequest> finish(Machine& machine);

  private:
    void write_shots_before(Tick time, const Frame& frame);
    void write_picture(const std::string& path, const Frame& frame) const;
    // Puts the inspector's panel beside the frame, when inspecting.
    void add_panel(Tick retrace, Frame& frame);

    void record_video_frame(Tick retrace, const Frame& frame, uint64_t late_frames);

    Tick from_;                       // frames, sound and video begin here
    std::vector<ShotRequest> shots_;  // in time order
    size_t next_shot_ = 0;
    std::string frames_dir_;
    uint64_t frames_written_ = 0;
    std::unique_ptr<WavWriter> wav_;
    std::unique_ptr<VideoRecorder> video_;
    std::optional<Inspector> inspector_;
    Frame composite_;  // the frame with its panel, swapped with the caller's
    Frame held_;       // the last frame recorded while shots are pending
    // The last frame before `from_`: the one on display when the video starts.
    Frame opening_;
    bool has_opening_ = false;
    bool holding_ = false;
};

}  // namespace retrace
