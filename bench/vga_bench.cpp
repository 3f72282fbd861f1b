// Scan-out cost of one displayed frame: what the window and --frames pay per retrace.
#include <benchmark/benchmark.h>

#include <array>
#include <utility>

#include "platform/machine.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

// The 360-wide unchained mode with 570 displayed lines, as the greetings part sets it up.
constexpr std::array<std::pair<uint8_t, uint8_t>, 17> CRTC_570{{{0x00, 0x6B},
                                                                {0x01, 0x59},
                                                                {0x02, 0x5A},
                                                                {0x03, 0x8E},
                                                                {0x04, 0x5E},
                                                                {0x05, 0x8A},
                                                                {0x06, 0x50},
                                                                {0x07, 0x7E},
                                                                {0x09, 0x60},
                                                                {0x10, 0xFF},
                                                                {0x11, 0xAF},
                                                                {0x12, 0xFF},
                                                                {0x13, 0x2D},
                                                                {0x14, 0x00},
                                                                {0x15, 0xFF},
                                                                {0x16, 0x50},
                                                                {0x17, 0xE3}}};

void fill_screen_memory(Machine& machine) {
    for (uint32_t offset = 0; offset < 65536; ++offset) {
        machine.vga().write_memory(static_cast<uint16_t>(offset), static_cast<uint8_t>(offset * 7));
    }
}

void BM_ScanOutMode13(benchmark::State& state) {
    Machine machine;
    set_video_mode(machine, 0x13);
    fill_screen_memory(machine);
    Frame frame;
    for (auto _ : state) {
        machine.vga().scan_out(frame);
        benchmark::DoNotOptimize(frame.rgb.data());
    }
    state.counters["pixels"] = frame.width * frame.height;
}
BENCHMARK(BM_ScanOutMode13);

void BM_ScanOutTweaked360x570(benchmark::State& state) {
    Machine machine;
    set_video_mode(machine, 0x13);
    write_sequencer(machine, 4, 0x06);
    write_sequencer(machine, 2, 0x0F);
    fill_screen_memory(machine);
    write_sequencer(machine, 0, 0x01);
    write_misc_output(machine, 0xE7);
    write_sequencer(machine, 0, 0x03);
    unlock_crtc(machine);
    for (const auto& [index, value] : CRTC_570) write_crtc(machine, index, value);
    Frame frame;
    for (auto _ : state) {
        machine.vga().scan_out(frame);
        benchmark::DoNotOptimize(frame.rgb.data());
    }
    state.counters["pixels"] = frame.width * frame.height;
}
BENCHMARK(BM_ScanOutTweaked360x570);

}  // namespace
}  // namespace retrace
