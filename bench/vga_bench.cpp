// Scan-out cost of one displayed frame: what the window and --frames pay per retrace.
#include <benchmark/benchmark.h>

#include "platform/machine.h"
#include "platform/vga/tests/vga_test_support.h"
#include "platform/vga/vga.h"

namespace retrace {
namespace {

void fill_video_memory(Vga& vga) {
    for (int plane = 0; plane < 4; ++plane) {
        vga_testing::write_indexed(vga, vga_testing::SEQUENCER, 0x02,
                                   static_cast<uint8_t>(1 << plane));
        for (uint32_t offset = 0; offset < Vga::PLANE_SIZE; ++offset) {
            vga.write_memory(static_cast<uint16_t>(offset), vga_testing::pattern(offset + plane));
        }
    }
}

void measure_scan_out(benchmark::State& state, Vga& vga) {
    Frame frame;
    for (auto _ : state) {
        vga.scan_out(frame);
        benchmark::DoNotOptimize(frame.rgb.data());
    }
    state.counters["pixels"] = frame.width * frame.height;
}

void BM_ScanOutMode13(benchmark::State& state) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x13);
    fill_video_memory(vga);
    measure_scan_out(state, vga);
}
BENCHMARK(BM_ScanOutMode13);

// A frame during which the program rewrote a DAC entry 4000 times (a loading flicker): the
// scan-out replays every write.
void BM_ScanOutMode13With4000DacWrites(benchmark::State& state) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x13);
    fill_video_memory(vga);
    for (int write = 0; write < 1000; ++write) {
        vga.write_port(vga_testing::DAC_WRITE_INDEX, 0);
        for (uint8_t component : {63, 0, 0, 0}) vga.write_port(vga_testing::DAC_DATA, component);
    }
    measure_scan_out(state, vga);
}
BENCHMARK(BM_ScanOutMode13With4000DacWrites);

void BM_ScanOutTweaked360x570(benchmark::State& state) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga_testing::set_tweaked_mode(vga, vga_testing::TABLE_570);
    fill_video_memory(vga);
    measure_scan_out(state, vga);
}
BENCHMARK(BM_ScanOutTweaked360x570);

void BM_ScanOutText(benchmark::State& state) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x03);
    measure_scan_out(state, vga);
}
BENCHMARK(BM_ScanOutText);

// The loading flicker over the text screen: colour 0 red, then black again, some 900 times in
// one frame, each pair 88 ticks of port writes apart from the next by the decoding between.
void BM_ScanOutTextLoadingFlicker(benchmark::State& state) {
    Machine machine;
    machine.vga().set_mode(0x03);
    constexpr Tick DISPLAY_TICKS = 180'000;  // inside the 400 displayed lines of frame 0
    while (machine.now() < DISPLAY_TICKS) {
        for (uint8_t red : {63, 0}) {
            machine.out8(vga_testing::DAC_WRITE_INDEX, 0);
            for (uint8_t component : {red, uint8_t{0}, uint8_t{0}}) {
                machine.out8(vga_testing::DAC_DATA, component);
            }
        }
        machine.advance(110);
    }
    measure_scan_out(state, machine.vga());
}
BENCHMARK(BM_ScanOutTextLoadingFlicker);

}  // namespace
}  // namespace retrace
