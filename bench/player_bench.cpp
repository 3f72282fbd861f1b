// Cost of the module player: one output sample of the mixer interrupt with four voices
// playing, on its own and through the whole machine, and a whole song rendered headless (the
// rate is virtual seconds per host second).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "embedded/player_tables.h"
#include "player/player.h"
#include "player/tests/test_module.h"

namespace retrace {
namespace {

using testing::TestModule;

std::vector<uint8_t> waveform(size_t length, uint8_t (*shape)(size_t)) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = shape(i);
    return bytes;
}

// A song of four patterns in the manner of the demo's: a lead with arpeggios, a drum, a
// sliding bass and a pad, all four channels busy, at speed 0x60.
TestModule bench_song() {
    TestModule song(4);
    song.order({0, 1, 2, 3, 1, 2})
        .sample(1, waveform(2048, [](size_t i) { return uint8_t(i * 3); }), 0, 2048, 48)
        .sample(2, waveform(1500, [](size_t i) { return uint8_t((i * 7919) >> 3 ^ i); }), 0,
                NO_LOOP, 64)
        .sample(3, waveform(4096, [](size_t i) { return uint8_t(i & 64 ? 0x40 : 0xC0); }), 1024,
                4096, 56)
        .sample(4, waveform(3000, [](size_t i) { return uint8_t(i * 5 / 3); }), 200, 3000, 32);
    const uint8_t lead[] = {0x30, 0x34, 0x37, 0x3B, 0x32, 0x35, 0x39, 0x40};
    for (uint8_t pattern = 0; pattern < 4; ++pattern) {
        for (uint8_t row = 0; row < 64; ++row) {
            if (row % 2 == 0) {
                song.cell(pattern, row, 0,
                          {.note = lead[(row / 2 + pattern) % 8],
                           .instrument = 1,
                           .command = uint8_t(row % 8 == 0 ? 10 : 4),
                           .parameter = uint8_t(row % 8 == 0 ? 0x37 : 0x02)});
            }
            if (row % 4 == 0) song.cell(pattern, row, 1, {.note = 0x20, .instrument = 2});
            if (row % 8 == 0) {
                song.cell(pattern, row, 2,
                          {.note = uint8_t(0x10 + pattern),
                           .instrument = 3,
                           .command = 6,
                           .parameter = 1});
            }
            if (row % 16 == 0) {
                song.cell(pattern, row, 3,
                          {.note = 0x24,
                           .instrument = 4,
                           .volume = 40,
                           .command = 10,
                           .parameter = 0x47});
            }
        }
    }
    song.cell(0, 0, 1, {.note = 0x20, .instrument = 2, .command = 1, .parameter = 0x60});
    return song;
}

struct BenchPlayer {
    explicit BenchPlayer(std::span<const uint8_t> song)
        : player(machine, embedded::player_tables().first<PLAYER_TABLES_SIZE>(), song) {
        player.detect_sound_device();
        player.set_mix_rate(MIX_RATE);
        player.init_module();
    }
    Machine machine;
    Player player;
};

void BM_MixerSampleFourVoices(benchmark::State& state) {
    const TestModule song = bench_song();
    BenchPlayer bench(song.bytes());
    bench.player.mixer_interrupt();  // row 0 starts all four voices
    for (auto _ : state) bench.player.mixer_interrupt();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MixerSampleFourVoices);

// What the host keeps of each byte: enough to stop the compiler from dropping the work.
struct ByteSum : MachineObserver {
    void on_sound_byte(Tick, uint8_t value) override { sum += value; }
    uint64_t sum = 0;
};

// One output sample the whole way: the timer event, the interrupt controller and the
// dispatch, the handler with its port accesses and its mix, and the byte handed to the host.
void BM_SampleThroughTheMachine(benchmark::State& state) {
    const TestModule song = bench_song();
    BenchPlayer bench(song.bytes());
    ByteSum host;
    bench.machine.set_observer(&host);
    bench.player.install_mixer();
    const Tick period = bench.machine.pit().period();
    const uint64_t bytes_before = bench.machine.sound_bytes();
    for (auto _ : state) bench.machine.advance(period);
    benchmark::DoNotOptimize(host.sum);
    state.SetItemsProcessed(static_cast<int64_t>(bench.machine.sound_bytes() - bytes_before));
}
BENCHMARK(BM_SampleThroughTheMachine);

void BM_MixVoicesOnly(benchmark::State& state) {
    const TestModule song = bench_song();
    PlayerEngine engine(embedded::player_tables().first<PLAYER_TABLES_SIZE>(), song.bytes());
    engine.init_module();
    engine.player_tick();
    for (auto _ : state) benchmark::DoNotOptimize(engine.mix_voices());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MixVoicesOnly);

// The demo's greetings song from the source tree's assets, when it is there.
std::vector<uint8_t> greetings_song() {
    const auto path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "greetings.stm";
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Virtual seconds of music per host second, the machine running with the mixer installed.
void render_headless(benchmark::State& state, std::span<const uint8_t> song) {
    constexpr int SECONDS = 10;
    for (auto _ : state) {
        BenchPlayer bench(song);
        bench.player.install_mixer();
        bench.machine.advance(SECONDS * MASTER_HZ);
        bench.player.remove_mixer();
        benchmark::DoNotOptimize(bench.machine.sound_bytes());
    }
    state.counters["virtual_seconds"] =
        benchmark::Counter(double(state.iterations()) * SECONDS, benchmark::Counter::kIsRate);
}

void BM_SongRenderedHeadless(benchmark::State& state) {
    render_headless(state, bench_song().bytes());
}
BENCHMARK(BM_SongRenderedHeadless)->Unit(benchmark::kMillisecond);

void BM_GreetingsSongRenderedHeadless(benchmark::State& state) {
    const std::vector<uint8_t> song = greetings_song();
    if (song.empty()) {
        state.SkipWithError("assets/greetings.stm not found");
        return;
    }
    render_headless(state, song);
}
BENCHMARK(BM_GreetingsSongRenderedHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace retrace
