#include "platform/host/options.h"

#include <charconv>
#include <string_view>

#include "platform/host/time_text.h"
#include "platform/host/usage_error.h"
#include "platform/scheduler.h"

namespace retrace {

const char* const HOST_USAGE =
    "options:\n"
    "  --headless             run without a window, as fast as possible\n"
    "  --keys T:KEY,...       type keys at virtual times (e.g. 0.5:y,31:esc)\n"
    "  --shot T:FILE          write the frame on display at T seconds as PNG (repeatable)\n"
    "  --frames DIR           write every frame as DIR/000001.png onwards\n"
    "  --wav FILE             write the sound as 8-bit mono WAV\n"
    "  --report FILE          write a JSON report of the run\n"
    "  --max-seconds S        give up at virtual time S (headless default 600)\n"
    "  --sound sb|covox|none  sound hardware of the virtual PC (default sb)\n"
    "  --scale N              window size, N times 320x240 (default 3)\n"
    "  --fullscreen           start full screen (Alt+Enter toggles)\n";

namespace {

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

Tick parse_time(std::string_view option, std::string_view text) {
    const auto ticks = parse_seconds(text);
    if (!ticks)
        throw UsageError(std::string(option) + ": " + quoted(text) + " is not a number of seconds");
    return *ticks;
}

ShotRequest parse_shot(std::string_view value) {
    const size_t colon = value.find(':');
    if (colon == std::string_view::npos || colon + 1 == value.size()) {
        throw UsageError("--shot: " + quoted(value) + " is not T:FILE");
    }
    return {parse_time("--shot", value.substr(0, colon)), std::string(value.substr(colon + 1))};
}

SoundHardware parse_sound(std::string_view value) {
    if (value == "sb") return SoundHardware::SB_AND_COVOX;
    if (value == "covox") return SoundHardware::COVOX_ONLY;
    if (value == "none") return SoundHardware::NONE;
    throw UsageError("--sound: " + quoted(value) + " is not sb, covox or none");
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

void set_once(std::string& target, std::string_view option, std::string_view value) {
    if (!target.empty()) throw UsageError(std::string(option) + " given twice");
    if (value.empty()) throw UsageError(std::string(option) + ": empty path");
    target = value;
}

}  // namespace

Tick HostOptions::deadline() const {
    if (max_ticks) return *max_ticks;
    return headless ? seconds_to_ticks(HEADLESS_DEFAULT_MAX_SECONDS) : NEVER;
}

HostOptions parse_host_options(std::span<const char* const> args) {
    HostOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view option = args[i];
        std::optional<std::string_view> attached;
        if (const size_t equals = option.find('=');
            option.starts_with("--") && equals != std::string_view::npos) {
            attached = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        const auto flag = [&](bool& target) {
            if (attached) throw UsageError(std::string(option) + " takes no value");
            target = true;
        };
        const auto value = [&]() -> std::string_view {
            if (attached) return *attached;
            if (i + 1 == args.size()) throw UsageError(std::string(option) + " needs a value");
            return args[++i];
        };

        if (option == "--help" || option == "-h") {
            flag(options.help);
        } else if (option == "--headless") {
            flag(options.headless);
        } else if (option == "--fullscreen") {
            flag(options.fullscreen);
        } else if (option == "--keys") {
            const auto keys = parse_key_script(value());
            options.keys.insert(options.keys.end(), keys.begin(), keys.end());
        } else if (option == "--shot") {
            options.shots.push_back(parse_shot(value()));
        } else if (option == "--frames") {
            set_once(options.frames_dir, option, value());
        } else if (option == "--wav") {
            set_once(options.wav_path, option, value());
        } else if (option == "--report") {
            set_once(options.report_path, option, value());
        } else if (option == "--max-seconds") {
            const Tick ticks = parse_time(option, value());
            if (ticks == 0) throw UsageError("--max-seconds: must be more than 0");
            options.max_ticks = ticks;
        } else if (option == "--sound") {
            options.sound = parse_sound(value());
        } else if (option == "--scale") {
            options.scale = parse_scale(value());
        } else if (option.starts_with("-")) {
            throw UsageError("unknown option " + quoted(option));
        } else {
            throw UsageError("unexpected argument " + quoted(option));
        }
    }
    return options;
}

}  // namespace retrace
