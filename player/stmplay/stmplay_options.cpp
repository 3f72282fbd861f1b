#include "player/stmplay/stmplay_options.h"

#include <string_view>

#include "platform/host/time_text.h"
#include "platform/host/usage_error.h"

namespace retrace {

const char* const STMPLAY_USAGE =
    "usage: stmplay FILE [--wav OUT.wav] [--seconds S] [--rows] [--sound sb|covox]\n"
    "Plays an STM module with the demo's player on the virtual PC.\n"
    "  --wav OUT.wav    render to an 8-bit mono WAV file instead, as fast as possible\n"
    "  --seconds S      stop after S seconds of music (a WAV render defaults to 60;\n"
    "                   played aloud, the music goes on until Ctrl-C)\n"
    "  --rows           print each row as it is decoded: ORDER PATTERN ROW\n"
    "  --sound sb|covox sound hardware of the virtual PC (default sb: a Sound Blaster\n"
    "                   and the Covox port; covox: the Covox port alone)\n";

namespace {

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

Tick parse_duration(std::string_view text) {
    const auto ticks = parse_seconds(text);
    if (!ticks) throw UsageError("--seconds: " + quoted(text) + " is not a number of seconds");
    if (*ticks == 0) throw UsageError("--seconds: must be more than 0");
    return *ticks;
}

SoundHardware parse_sound(std::string_view value) {
    if (value == "sb") return SoundHardware::SB_AND_COVOX;
    if (value == "covox") return SoundHardware::COVOX_ONLY;
    throw UsageError("--sound: " + quoted(value) + " is not sb or covox");
}

}  // namespace

StmPlayOptions parse_stmplay_options(std::span<const char* const> args) {
    StmPlayOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view option = args[i];
        std::optional<std::string_view> attached;
        if (const size_t equals = option.find('=');
            option.starts_with("--") && equals != std::string_view::npos) {
            attached = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        const auto value = [&]() -> std::string_view {
            if (attached) return *attached;
            if (i + 1 == args.size()) throw UsageError(std::string(option) + " needs a value");
            return args[++i];
        };
        const auto flag = [&](bool& target) {
            if (attached) throw UsageError(std::string(option) + " takes no value");
            target = true;
        };

        if (option == "--help" || option == "-h") {
            flag(options.help);
        } else if (option == "--rows") {
            flag(options.rows);
        } else if (option == "--wav") {
            if (!options.wav_path.empty()) throw UsageError("--wav given twice");
            options.wav_path = value();
            if (options.wav_path.empty()) throw UsageError("--wav: empty path");
        } else if (option == "--seconds") {
            options.duration = parse_duration(value());
        } else if (option == "--sound") {
            options.sound = parse_sound(value());
        } else if (option.starts_with("-")) {
            throw UsageError("unknown option " + quoted(option));
        } else if (!options.module_path.empty()) {
            throw UsageError("one module at a time: " + quoted(option) + " follows " +
                             quoted(options.module_path));
        } else {
            options.module_path = option;
        }
    }
    if (options.module_path.empty() && !options.help) {
        throw UsageError("no module file given (usage: stmplay FILE [options], or --help)");
    }
    return options;
}

}  // namespace retrace
