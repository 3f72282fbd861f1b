// hear: turns a --wav recording of DAC bytes into what a listener of the card heard, as raw
// signed 16-bit little-endian mono samples at 48 kHz (for plots and comparisons).
//   hear IN.wav OUT.raw [--sound sb|covox] [--filter card|none]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "host/listener/dac_wav_reader.h"
#include "host/listener/listener_sound.h"
#include "host/run/argument_reader.h"
#include "host/run/error_line.h"
#include "host/run/options.h"
#include "host/run/runner.h"
#include "host/run/usage_error.h"

namespace retrace {
namespace {

constexpr const char* PROGRAM = "hear";
constexpr uint32_t OUTPUT_RATE = 48'000;
constexpr double PIT_HZ = static_cast<double>(MASTER_HZ) / TICKS_PER_PIT_COUNT;

struct HearOptions {
    std::string in_path, out_path;
    SoundHardware sound = SoundHardware::SB_AND_COVOX;
    OutputFilter filter = OutputFilter::CARD;
};

HearOptions parse(std::span<const char* const> args) {
    HearOptions options;
    ArgumentReader reader(args);
    while (reader.next()) {
        if (reader.name() == "--sound") {
            options.sound = parse_sound_hardware(reader.value(), false);
        } else if (reader.name() == "--filter") {
            options.filter = parse_output_filter(reader.value());
        } else if (!reader.is_option() && options.in_path.empty()) {
            options.in_path = reader.name();
        } else if (!reader.is_option() && options.out_path.empty()) {
            options.out_path = reader.name();
        } else {
            reader.reject();
        }
    }
    if (options.out_path.empty())
        throw UsageError("usage: hear IN.wav OUT.raw [--sound sb|covox] [--filter card|none]");
    return options;
}

void hear(const HearOptions& options) {
    const DacRecording recording = read_dac_wav(options.in_path);
    // The WAV's rate is the timer's, rounded: the nearest divisor gives it back exactly.
    const auto counts = std::clamp<long>(std::lround(PIT_HZ / recording.sample_rate), 1, 65'536);
    const DacSource source{options.sound == SoundHardware::COVOX_ONLY ? SoundDevice::COVOX
                                                                      : SoundDevice::SOUND_BLASTER,
                           static_cast<uint16_t>(counts)};  // 65,536 wraps to 0, as in the PIT
    const Tick period = static_cast<Tick>(counts) * TICKS_PER_PIT_COUNT;

    ListenerSound sound(options.filter, OUTPUT_RATE);
    std::vector<int16_t> samples;
    for (size_t n = 0; n < recording.bytes.size(); ++n) {
        sound.dac_byte(n * period, recording.bytes[n], source, samples);
    }
    sound.finish(recording.bytes.size() * period, samples);

    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(
        std::fopen(options.out_path.c_str(), "wb"), std::fclose);
    std::vector<uint8_t> bytes;
    append_little_endian(samples, bytes);
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() ||
        std::fflush(out.get()) != 0) {
        throw std::runtime_error("cannot write '" + options.out_path + "'");
    }
}

}  // namespace
}  // namespace retrace

int main(int argc, char** argv) {
    using namespace retrace;
    HearOptions options;
    try {
        options = parse(arguments_after_program(argc, argv));
    } catch (const UsageError& error) {
        print_error_line(PROGRAM, error.what());
        return EXIT_STATUS_USAGE;
    }
    try {
        hear(options);
    } catch (const std::exception& error) {
        print_error_line(PROGRAM, error.what());
        return EXIT_STATUS_ERROR;
    }
    return EXIT_STATUS_OK;
}
