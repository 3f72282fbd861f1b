// hear: turns a --wav recording of DAC bytes into what a listener of the card heard, as raw
// signed 16-bit little-endian mono samples at 48 kHz (for plots and comparisons).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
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
#include "host/run/version.h"

namespace retrace {
namespace {

constexpr const char* PROGRAM = "hear";
constexpr uint32_t OUTPUT_RATE = 48'000;
constexpr double PIT_HZ = static_cast<double>(MASTER_HZ) / TICKS_PER_PIT_COUNT;

constexpr const char* USAGE =
    "usage: hear IN.wav OUT.raw [--sound sb|covox] [--filter card|none]\n"
    "Turns a recording of DAC bytes (a --wav file of the programs or of stmplay) into\n"
    "what a listener of the card heard. OUT.raw holds raw samples with no header:\n"
    "signed 16-bit little-endian, mono, 48,000 a second (for plots and comparisons).\n"
    "\n"
    "options:\n"
    "  --sound sb|covox    the card that played the bytes (default sb)\n"
    "  --filter card|none  through the card's analogue output filter (default) or as\n"
    "                      the raw steps\n"
    "  --help              show this text\n"
    "  --version           show the version\n"
    "\n"
    "exit status:\n"
    "  0  written\n"
    "  1  IN.wav cannot be read or is not 8-bit mono, or OUT.raw cannot be written;\n"
    "     one line on standard error says why\n"
    "  2  a usage error\n";

struct HearOptions {
    std::string in_path, out_path;
    SoundHardware sound = SoundHardware::SB_AND_COVOX;
    OutputFilter filter = OutputFilter::CARD;
    bool help = false;
    bool version = false;
};

HearOptions parse(std::span<const char* const> args) {
    HearOptions options;
    ArgumentReader reader(args);
    while (reader.next()) {
        if (reader.name() == "--help" || reader.name() == "-h") {
            reader.flag(options.help);
        } else if (reader.name() == "--version") {
            reader.flag(options.version);
        } else if (reader.name() == "--sound") {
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
    if (options.out_path.empty() && !options.help && !options.version)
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
        throw std::runtime_error("cannot write '" + options.out_path +
                                 "': " + std::strerror(errno));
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
    if (options.help) {
        std::cout << USAGE;
        return EXIT_STATUS_OK;
    }
    if (options.version) {
        std::cout << version_line(PROGRAM) << '\n';
        return EXIT_STATUS_OK;
    }
    try {
        hear(options);
    } catch (const std::exception& error) {
        print_error_line(PROGRAM, error.what());
        return EXIT_STATUS_ERROR;
    }
    return EXIT_STATUS_OK;
}
