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
#include "host/output/ffmpeg_process.h"
#include "host/output/progress_line.h"
#include "platform/vga/vga.h"

namespace retrace {

class VideoRecorder {
  public:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 960;
    static constexpr uint32_t AUDIO_RATE = 48'000;

    // Starts ffmpeg writing `path` (MP4 unless the name ends in .mkv or .mov). With
    // `show_progress`, a progress line goes to standard error. Throws std::runtime_error. The
    // video starts at virtual time `origin`: nothing before it is given.
    VideoRecorder(const std::string& path, OutputFilter filter, bool show_progress,
                  Tick origin = 0);

    void frame(Tick retrace, const Frame& frame);
    void dac_byte(Tick when, uint8_t value, DacSource source) {
        sound_.dac_byte(when, value, source, samples_);
    }
    // Ends the sound at `end` and holds the last picture until then; waits for ffmpeg. Throws
    // std::runtime_error when the file could not be completed. Only the first call counts.
    void finish(Tick end);

  private:
    void write_sound();
    void write_picture(Tick when);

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
