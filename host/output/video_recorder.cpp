#include "host/output/video_recorder.h"

#include <algorithm>
#include <cstdio>

#include "host/output/frame_scaler.h"
#include "host/output/matroska_stream.h"
#include "host/output/video_container.h"

namespace retrace {

namespace {

// ffmpeg reads the stream from its standard input and keeps every timestamp as it is
// (`-fps_mode passthrough`): no frame is dropped or repeated to fit a constant rate. The
// "file:" prefix keeps a name that starts with a dash or looks like a URL a plain file name.
std::vector<std::string> ffmpeg_arguments(const std::string& path) {
    return {"-hide_banner", "-loglevel",   "error", "-y",
            "-f",           "matroska",    "-i",    "pipe:0",
            "-fps_mode",    "passthrough", "-c:v",  "libx264",
            "-preset",      "veryfast",    "-crf",  "18",
            "-pix_fmt",     "yuv420p",     "-c:a",  "aac",
            "-b:a",         "160k",        "-f",    video_container(path).value_or("mp4"),
            "file:" + path};
}

uint64_t ticks_to_microseconds(Tick ticks) {
    return (ticks * 1'000'000 + MASTER_HZ / 2) / MASTER_HZ;
}

}  // namespace

VideoRecorder::VideoRecorder(const std::string& path, OutputFilter filter, bool show_progress,
                             VideoPictures pictures, Tick origin)
    : pictures_(pictures),
      origin_(origin),
      ffmpeg_(ffmpeg_arguments(path)),
      sound_(filter, AUDIO_RATE, origin) {
    ffmpeg_.write(matroska_header(pictures_.width, pictures_.height, AUDIO_RATE));
    if (show_progress) progress_.emplace(stderr);
    // The screen is black until the first frame is complete.
    make_picture(Frame{});
}

void VideoRecorder::make_picture(const Frame& frame) {
    if (pictures_.look == Look::CRT) {
        crt_.render(frame, pictures_.width, pictures_.height, picture_);
    } else {
        scale_frame(frame, pictures_.width, pictures_.height, picture_);
    }
}

void VideoRecorder::write_sound() {
    if (samples_.empty()) return;
    std::vector<uint8_t> bytes;
    bytes.reserve(samples_.size() * 2);
    append_little_endian(samples_, bytes);
    ffmpeg_.write(matroska_block_head(MatroskaTrack::AUDIO,
                                      samples_written_ * 1'000'000 / AUDIO_RATE, bytes.size()));
    ffmpeg_.write(bytes);
    samples_written_ += samples_.size();
    samples_.clear();
}

void VideoRecorder::write_picture(Tick when) {
    const uint64_t microseconds = ticks_to_microseconds(when - origin_);
    // The run ended at the retrace of the last picture: it needs no copy.
    if (last_picture_microseconds_ && microseconds <= *last_picture_microseconds_) return;
    last_picture_microseconds_ = microseconds;
    ffmpeg_.write(matroska_block_head(MatroskaTrack::VIDEO, microseconds, picture_.size()));
    ffmpeg_.write(picture_);
}

void VideoRecorder::frame(Tick retrace, const Frame& frame, uint64_t late_frames) {
    // Black from the start, unless the first frame completes right then.
    if (!last_picture_microseconds_ && retrace > origin_) write_picture(origin_);
    sound_.render_until(retrace, samples_);
    write_sound();
    make_picture(frame);
    write_picture(retrace);
    ++frames_;
    if (progress_) progress_->update(retrace, frames_, late_frames);
}

void VideoRecorder::finish(Tick end, uint64_t late_frames) {
    if (finished_) return;
    finished_ = true;
    if (progress_) progress_->end(end, frames_, late_frames);  // before any error line
    end = std::max(end, origin_);
    sound_.finish(end, samples_);
    write_sound();
    if (!last_picture_microseconds_) write_picture(origin_);
    // The last picture stays on screen to the end: one more copy of it, stamped then.
    write_picture(end);
    ffmpeg_.finish();
}

}  // namespace retrace
