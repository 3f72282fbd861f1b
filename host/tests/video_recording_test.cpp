// Video recording through ffmpeg: the scaled picture, picture and sound in step to the end of
// a run, the sound through the card's filter, the progress line, and a machine without ffmpeg.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>

#include "host/output/frame_scaler.h"
#include "host/output/video_recorder.h"
#include "host/tests/host_runner.h"
#include "host/tests/scoped_environment.h"
#include "host/tests/sound_measure.h"
#include "host/tests/test_files.h"
#include "host/tests/test_program.h"

namespace retrace {
namespace {

using testing::HostRun;
using testing::read_bytes;
using testing::read_text;
using testing::report_field;
using testing::run_host;

// The red values of a scaled picture, row by row.
std::vector<uint8_t> reds_of(const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> reds;
    for (size_t i = 0; i < rgb.size(); i += 3) reds.push_back(rgb[i]);
    return reds;
}

TEST(FrameScaler, EnlargesWithSharpPixelsAndShrinksByAveraging) {
    const Frame two_by_two{2, 2, {10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40}};
    const Frame three_wide{3, 1, {0, 0, 0, 90, 90, 90, 180, 180, 180}};
    const struct {
        const char* what;
        const Frame& frame;
        int width, height;
        std::vector<uint8_t> reds;
    } cases[] = {
        // Columns 0 0 1 1, rows 0 0 1: each output pixel takes the pixel under its corner.
        {"enlarged", two_by_two, 4, 3, {10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 40, 40}},
        // Each output pixel covers a pixel and a half: (2 * 0 + 90) / 3, (90 + 2 * 180) / 3.
        {"narrower", three_wide, 2, 1, {30, 150}},
        // Wider with sharp columns, and each row the average of two.
        {"wider and shorter", two_by_two, 4, 1, {20, 20, 30, 30}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out;
        scale_frame(c.frame, c.width, c.height, out);
        EXPECT_EQ(reds_of(out), c.reds) << c.what;
    }

    std::vector<uint8_t> out;
    scale_frame(Frame{}, 4, 3, out);  // before any frame: black
    EXPECT_EQ(out, std::vector<uint8_t>(4 * 3 * 3, 0));
}

TEST(FrameScaler, KeepsEveryColumnOfTextShownNarrower) {
    // A one-pixel stroke in any of a character cell's 9 columns, as text mode's 720 columns
    // shown in 640: the stroke keeps its light (255 * 8 / 9 in all) wherever it lies.
    for (int column = 0; column < 9; ++column) {
        Frame cell{9, 1, std::vector<uint8_t>(27, 0)};
        std::fill_n(cell.rgb.begin() + column * 3, 3, uint8_t{255});
        std::vector<uint8_t> out;
        scale_frame(cell, 8, 1, out);
        const std::vector<uint8_t> reds = reds_of(out);
        int light = 0;
        for (const uint8_t red : reds) light += red;
        EXPECT_NEAR(light, 255 * 8 / 9, 1) << "stroke in column " << column;
    }
}

// What a command prints, read to the end.
std::string output_of(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    std::array<char, 4096> buffer{};
    while (size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        text.append(buffer.data(), got);
    }
    return text;
}

// One property of the first stream of a kind ("v" or "a") of a media file, as ffprobe reads it.
std::string stream_property(const std::string& path, const char* kind, const char* property) {
    std::string text =
        output_of(std::string("ffprobe -v error -select_streams ") + kind +
                  ":0 -show_entries stream=" + property + " -of csv=p=0 '" + path + "'");
    while (!text.empty() && (text.back() == '\n' || text.back() == ',')) text.pop_back();
    return text;
}

// The sound track decoded to 16-bit samples at 48 kHz.
std::vector<int16_t> sound_track(const testing::ScratchDirectory& dir, const std::string& video) {
    const std::string raw = dir / "sound.raw";
    output_of("ffmpeg -v error -y -i '" + video + "' -f s16le -ac 1 -ar 48000 '" + raw + "'");
    return testing::samples_of(read_bytes(raw));
}

class VideoRecording : public ::testing::Test {
  protected:
    testing::ScratchDirectory dir_;
};

TEST_F(VideoRecording, PictureAndSoundLastTheWholeRunAndEndTogether) {
    const HostRun run =
        run_host(testing::UNTIL_KEY, {"--headless", "--keys", "0.7:x", "--video", dir_ / "run.mp4",
                                      "--report", dir_ / "r.json"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const double seconds = std::stod(report_field(read_text(dir_ / "r.json"), "virtual_seconds"));
    const std::string video = dir_ / "run.mp4";
    EXPECT_EQ(stream_property(video, "v", "width,height"), "1280,960");
    const double picture = std::stod(stream_property(video, "v", "duration"));
    const double sound = std::stod(stream_property(video, "a", "duration"));
    constexpr double ONE_FRAME = 1 / 70.086;
    EXPECT_NEAR(picture, seconds, ONE_FRAME);
    EXPECT_NEAR(sound, seconds, ONE_FRAME);
    EXPECT_NEAR(picture, sound, ONE_FRAME);
    // Every frame, the black screen before the first one and the last one held to the end.
    EXPECT_EQ(stream_property(video, "v", "nb_frames"),
              std::to_string(std::stoi(report_field(read_text(dir_ / "r.json"), "frames")) + 2));

    // Standard error is a file here, not a terminal: the progress comes as plain lines without
    // carriage returns (one every ten seconds of a slow run), the last one when the run ends.
    EXPECT_EQ(run.errors.find('\r'), std::string::npos) << run.errors;
    EXPECT_TRUE(run.errors.ends_with("\n")) << run.errors;
    std::istringstream lines(run.errors);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(line.starts_with("recording: ")) << line;
    }
}

TEST_F(VideoRecording, TheSoundGoesThroughTheCardsFilterUnlessToldOtherwise) {
    // The test program's sawtooth jumps from the top level to the bottom every 256 bytes.
    auto recorded = [&](std::vector<std::string> filter) {
        std::vector<std::string> args{"--headless", "--keys",  "0.5:x",
                                      "--quiet",    "--video", dir_ / "run.mkv"};
        args.insert(args.end(), filter.begin(), filter.end());
        const HostRun run = run_host(testing::UNTIL_KEY, args);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");  // --quiet: no progress line
        return testing::edge_energy(sound_track(dir_, dir_ / "run.mkv"));
    };
    const double heard = recorded({});
    const double raw = recorded({"--filter", "none"});
    EXPECT_LT(heard * 2, raw);
}

TEST_F(VideoRecording, WithoutFfmpegTheRunStopsWithOneLineAndStatusOne) {
    testing::ScopedEnvironment path("PATH", (dir_ / "").c_str());  // an empty folder
    const HostRun run = run_host(testing::UNTIL_KEY,
                                 {"--headless", "--keys", "0.2:x", "--video", dir_ / "run.mp4"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(testing::line_count(run.errors), 1u);
    EXPECT_NE(run.errors.find("ffmpeg"), std::string::npos) << run.errors;
}

// The colour of one pixel of an image or a video's first frame, decoded by ffmpeg.
std::array<int, 3> first_frame_pixel(const testing::ScratchDirectory& dir, const std::string& file,
                                     int width, int x, int y) {
    const std::string raw = dir / "pixel.raw";
    output_of("ffmpeg -v error -y -i '" + file + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 '" +
              raw + "'");
    const std::vector<uint8_t> bytes = read_bytes(raw);
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    if (bytes.size() < at + 3) return {-1, -1, -1};
    return {bytes[at], bytes[at + 1], bytes[at + 2]};
}

TEST_F(VideoRecording, FromStartsTheVideoWithTheFrameOnDisplayThen) {
    const HostRun run = run_host(
        testing::UNTIL_KEY, {"--headless", "--from", "0.5", "--max-seconds", "1", "--quiet",
                             "--video", dir_ / "clip.mp4", "--shot", "0.5:" + (dir_ / "at.png")});
    ASSERT_EQ(run.status, 3) << run.errors;
    const std::string video = dir_ / "clip.mp4";
    constexpr double ONE_FRAME = 1 / 70.086;
    EXPECT_NEAR(std::stod(stream_property(video, "v", "duration")), 0.5, ONE_FRAME);
    EXPECT_NEAR(std::stod(stream_property(video, "a", "duration")), 0.5, ONE_FRAME);
    // The first picture, at 0, is the frame on display at 0.5 s (the one --shot writes, within
    // the video coding's error); the next comes with the first retrace after 0.5 s.
    std::vector<double> times;
    std::istringstream lines(output_of(
        "ffprobe -v error -select_streams v:0 -show_entries frame=pts_time -of csv=p=0 '" + video +
        "'"));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line != ",") times.push_back(std::stod(line));
    }
    ASSERT_GE(times.size(), 2u);
    EXPECT_EQ(times[0], 0);
    EXPECT_GT(times[1], 0);
    EXPECT_LE(times[1], ONE_FRAME);
    const std::array<int, 3> shot = first_frame_pixel(dir_, dir_ / "at.png", 320, 160, 5);
    const std::array<int, 3> first = first_frame_pixel(dir_, video, VideoPictures{}.width, 640, 24);
    for (size_t channel = 0; channel < 3; ++channel) EXPECT_NEAR(first[channel], shot[channel], 3);
}

}  // namespace
}  // namespace retrace
