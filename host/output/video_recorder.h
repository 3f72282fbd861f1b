// Records a run as a video with sound through an ffmpeg process. Every frame goes to ffmpeg at
// the virtual time of the retrace that completed it, enlarged with sharp pixels to a 4:3
// picture, and the sound goes as a listener hears it (ListenerSound), stamped by the number of
// samples before it: both streams keep virtual time, whatever the display's rate and however
// often it changes, so picture and sound agree to the end of the longest run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/listener/listener_sound.h"
#include "host/look/crt_look.h"
#include "host/look/look.h"
#include "host/output/ffmpeg_process.h"
#include "host/output/progress_line.h"
#include "platform/vga/vga.h"

namespace retrace {

// How a video's pictures are made: frames enlarged with sharp pixels or through a CRT's glass to
// a 4:3 picture, or pictures made already (the inspector's) kept at their own size.
struct VideoPictures {
    Look look = Look::SHARP;
    int width = 1280;
    int height = 960;
};

class VideoRecorder {
  public:
    static constexpr uint32_t AUDIO_RATE = 48'000;

    // Starts ffmpeg writing `path` in the container its extension names (MP4 for any other). With
    // `show_progress`, a progress line goes to standard error. Throws std::runtime_error. The
    // video starts at virtual time `origin`: nothing before it is given.
    VideoRecorder(const std::string& path, OutputFilter filter, bool show_progress,
                  VideoPictures pictures = {}, Tick origin = 0);

    void frame(Tick retrace, const Frame& frame, uint64_t late_frames);
    void dac_byte(Tick when, uint8_t value, DacSource source) {
        sound_.dac_byte(when, value, source, samples_);
    }
    // Ends the sound at `end` and holds the last picture until then; waits for ffmpeg. Throws
    // std::runtime_error when the file could not be completed. Only the first call counts.
    void finish(Tick end, uint64_t late_frames);

  private:
    void write_sound();
    void write_picture(Tick when);

    void make_picture(const Frame& frame);

    VideoPictures pictures_;
    CrtLook crt_;
    Tick origin_;
    FfmpegProcess ffmpeg_;
    ListenerSound sound_;
    std::optional<ProgressLine> progress_;
    std::vector<int16_t> samples_;  // waiting to be written
    uint64_t samples_written_ = 0;
    std::vector<uint8_t> picture_;  // the last frame, enlarged
    std::optional<uint64_t> last_picture_microseconds_;
    uint64_t frames_ = 0;
    bool finished_ = false;
};

}  // namespace retrace
