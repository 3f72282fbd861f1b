// What the host adds to a run: a headless retrace with nothing to record (the common case, which
// must cost next to nothing), one with a shot pending (scan-out and a held copy), writing a
// frame as PNG, a video's picture sharp or through the CRT look, the inspector's panel, and
// resampling a second of 8 kHz DAC bytes for the audio device.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "host/inspect/inspector.h"
#include "host/inspect/panel_painter.h"
#include "host/listener/listener_sound.h"
#include "host/look/crt_look.h"
#include "host/output/frame_scaler.h"
#include "host/output/png_writer.h"
#include "host/output/recorder.h"
#include "host/run/headless_front_end.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

void retraces(benchmark::State& state, const HostOptions& options) {
    Machine machine;
    set_video_mode(machine, 0x13);
    Recorder recorder(options);
    HeadlessFrontEnd front_end(machine, recorder, {});
    Tick when = 0;
    for (auto _ : state) front_end.on_vertical_retrace(when += MASTER_HZ / 70);
}

void BM_HeadlessRetraceRecordingNothing(benchmark::State& state) {
    retraces(state, {});
}
BENCHMARK(BM_HeadlessRetraceRecordingNothing);

void BM_HeadlessRetraceWithShotPending(benchmark::State& state) {
    HostOptions options;
    options.shots.push_back({NEVER - 1, "never-written.png"});
    retraces(state, options);
}
BENCHMARK(BM_HeadlessRetraceWithShotPending);

// A mode 0x13 frame of stripes in the default palette.
Frame mode13_frame() {
    Machine machine;
    set_video_mode(machine, 0x13);
    for (uint32_t offset = 0; offset < 64000; ++offset) {
        machine.vga().write_memory(static_cast<uint16_t>(offset),
                                   static_cast<uint8_t>(offset / 320 + offset % 7));
    }
    Frame frame;
    machine.vga().scan_out(frame);
    return frame;
}

void BM_WritePngMode13(benchmark::State& state) {
    const Frame frame = mode13_frame();
    const std::string path = "/tmp/retrace_host_bench.png";
    for (auto _ : state) write_png(path, frame);
    std::remove(path.c_str());
}
BENCHMARK(BM_WritePngMode13);

// A mode 0x13 frame made into a video's 1280x960 picture: sharp, and through the CRT's glass.
void BM_VideoPictureSharp(benchmark::State& state) {
    const Frame frame = mode13_frame();
    std::vector<uint8_t> picture;
    for (auto _ : state) scale_frame(frame, 1280, 960, picture);
}
BENCHMARK(BM_VideoPictureSharp);

void BM_VideoPictureCrt(benchmark::State& state) {
    const Frame frame = mode13_frame();
    std::vector<uint8_t> picture;
    CrtLook crt;
    for (auto _ : state) crt.render(frame, 1280, 960, picture);
}
BENCHMARK(BM_VideoPictureCrt);

// The inspector's view of a greetings-like planar frame and its panel painted beside it.
void BM_InspectorPanel(benchmark::State& state) {
    Machine machine;
    set_video_mode(machine, 0x13);
    const Frame frame = mode13_frame();
    Inspector inspector(machine);
    Frame composite;
    Tick when = 0;
    for (auto _ : state) {
        paint_inspected_frame(inspector.capture(when += MASTER_HZ / 70), frame, composite);
    }
}
BENCHMARK(BM_InspectorPanel);

// One second of Sound Blaster bytes at 8008 Hz through the card's filter to 48 kHz.
void BM_ListenerSoundOneSecond(benchmark::State& state) {
    constexpr uint16_t DIVISOR = 149;
    constexpr Tick BYTE_TICKS = DIVISOR * TICKS_PER_PIT_COUNT;
    std::vector<int16_t> out;
    out.reserve(50'000);
    for (auto _ : state) {
        ListenerSound sound(OutputFilter::CARD, 48'000);
        out.clear();
        for (Tick t = 0; t < MASTER_HZ; t += BYTE_TICKS) {
            sound.dac_byte(t, static_cast<uint8_t>(t), {SoundDevice::SOUND_BLASTER, DIVISOR}, out);
        }
        sound.finish(MASTER_HZ, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ListenerSoundOneSecond);

}  // namespace
}  // namespace retrace
