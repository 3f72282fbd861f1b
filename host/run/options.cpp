#include "host/run/options.h"

#include <charconv>
#include <string_view>

#include "host/output/video_container.h"
#include "host/run/argument_reader.h"
#include "host/run/key_script_file.h"
#include "host/run/time_text.h"
#include "host/run/usage_error.h"
#include "platform/machine_profiles.h"
#include "platform/scheduler.h"

namespace retrace {

const char* const HOST_USAGE =
    "options:\n"
    "  --headless             run without a window, as fast as possible\n"
    "  --keys T:KEY,...       type keys at virtual times (e.g. 0.5:y,31:esc); @FILE\n"
    "                         reads them from a file\n"
    "  --save-keys FILE       write the keys the run received, for --keys @FILE\n"
    "  --from T               run ahead to T seconds, then show, write and record\n"
    "                         from there\n"
    "  --shot T:FILE          write the frame on display at T seconds as PNG\n"
    "                         (repeatable; past the end of the run, the last frame)\n"
    "  --frames DIR           write every frame as DIR/000001.png onwards\n"
    "  --wav FILE             write the sound as 8-bit mono WAV\n"
    "  --report FILE          write a JSON report of the run\n"
    "  --max-seconds S        give up at virtual time S (headless default 600)\n"
    "  --sound sb|covox|none  sound hardware of the virtual PC (default sb)\n"
    "  --scale N              window size, N times 320x240 (default 3)\n"
    "  --fullscreen           start full screen (Alt+Enter toggles)\n"
    "  --video FILE           record a video with sound through ffmpeg; FILE ends in\n"
    "                         .mp4, .mkv or .mov\n"
    "  --filter card|none     sound through the card's output filter (default) or raw\n"
    "  --quiet                no progress line while recording a video\n"
    "  --inspect              the inspector's panel beside the picture: in the window\n"
    "                         (Ctrl+I), shots, frames and the video\n"
    "  --look sharp|crt       the window (Ctrl+L) and the video in sharp pixels\n"
    "                         (default) or through a CRT's glass\n"
    "  --machine NAME         the PC the virtual machine models (default 486dx33)\n";

namespace {

ShotRequest parse_shot(std::string_view value) {
    const size_t colon = value.find(':');
    if (colon == std::string_view::npos || colon + 1 == value.size()) {
        throw UsageError("--shot: " + quoted(value) + " is not T:FILE");
    }
    const std::string_view time = value.substr(0, colon);
    const auto ticks = parse_seconds(time);
    if (!ticks) throw UsageError("--shot: " + quoted(time) + " is not a number of seconds");
    return {*ticks, std::string(value.substr(colon + 1))};
}

Tick parse_from(std::string_view value) {
    const auto ticks = parse_seconds(value);
    if (!ticks) throw UsageError("--from: " + quoted(value) + " is not a number of seconds");
    return *ticks;
}

int parse_scale(std::string_view value) {
    int scale = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
    if (error != std::errc{} || end != value.data() + value.size() || scale < 1 ||
        scale > HostOptions::MAX_SCALE) {
        throw UsageError("--scale: " + quoted(value) + " is not a whole number from 1 to " +
                         std::to_string(HostOptions::MAX_SCALE));
    }
    return scale;
}

MachineProfile parse_machine(std::string_view value) {
    if (const auto profile = find_machine_profile(value)) return *profile;
    throw UsageError("--machine: " + quoted(value) + " is not one of " + machine_profile_names());
}

}  // namespace

std::string machine_usage() {
    std::string text = "machines:\n";
    for (const NamedMachineProfile& named : machine_profiles()) {
        std::string line = "  " + std::string(named.name);
        line.resize(25, ' ');
        text += line + std::string(named.description) + "\n";
    }
    return text;
}

OutputFilter parse_output_filter(std::string_view value) {
    if (value == "card") return OutputFilter::CARD;
    if (value == "none") return OutputFilter::NONE;
    throw UsageError("--filter: " + quoted(value) + " is not card or none");
}

Look parse_look(std::string_view value) {
    if (value == "sharp") return Look::SHARP;
    if (value == "crt") return Look::CRT;
    throw UsageError("--look: " + quoted(value) + " is not sharp or crt");
}

Tick HostOptions::deadline() const {
    if (max_ticks) return *max_ticks;
    return headless ? seconds_to_ticks(HEADLESS_DEFAULT_MAX_SECONDS) : NEVER;
}

HostOptions parse_host_options(std::span<const char* const> args) {
    HostOptions options;
    ArgumentReader reader(args);
    while (reader.next()) {
        const std::string_view option = reader.name();
        if (option == "--help" || option == "-h") {
            reader.flag(options.help);
        } else if (option == "--version") {
            reader.flag(options.version);
        } else if (option == "--headless") {
            reader.flag(options.headless);
        } else if (option == "--fullscreen") {
            reader.flag(options.fullscreen);
        } else if (option == "--keys") {
            const auto keys = parse_keys_argument(reader.value());
            options.keys.insert(options.keys.end(), keys.begin(), keys.end());
        } else if (option == "--save-keys") {
            reader.path_once(options.save_keys_path);
        } else if (option == "--from") {
            options.from = parse_from(reader.value());
        } else if (option == "--shot") {
            options.shots.push_back(parse_shot(reader.value()));
        } else if (option == "--frames") {
            reader.path_once(options.frames_dir);
        } else if (option == "--wav") {
            reader.path_once(options.wav_path);
        } else if (option == "--report") {
            reader.path_once(options.report_path);
        } else if (option == "--max-seconds") {
            options.max_ticks = reader.positive_seconds();
        } else if (option == "--sound") {
            options.sound = parse_sound_hardware(reader.value(), true);
        } else if (option == "--scale") {
            options.scale = parse_scale(reader.value());
        } else if (option == "--video") {
            reader.path_once(options.video_path);
            if (!video_container(options.video_path)) {
                throw UsageError("--video: " + quoted(options.video_path) + " does not end in " +
                                 VIDEO_EXTENSIONS);
            }
        } else if (option == "--filter") {
            options.filter = parse_output_filter(reader.value());
        } else if (option == "--quiet") {
            reader.flag(options.quiet);
        } else if (option == "--inspect") {
            reader.flag(options.inspect);
        } else if (option == "--look") {
            options.look = parse_look(reader.value());
        } else if (option == "--machine") {
            options.machine = parse_machine(reader.value());
        } else {
            reader.reject();
        }
    }
    if (options.from > 0 && options.from >= options.deadline()) {
        throw UsageError("--from: the run has ended by then (--max-seconds)");
    }
    return options;
}

}  // namespace retrace
