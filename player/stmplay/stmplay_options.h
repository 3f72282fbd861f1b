// The command line of stmplay:
//   stmplay FILE [--wav OUT.wav] [--seconds S] [--rows] [--sound sb|covox]
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/clock.h"
#include "platform/machine.h"

namespace retrace {

struct StmPlayOptions {
    static constexpr double WAV_DEFAULT_SECONDS = 60;

    bool help = false;
    std::string module_path;
    std::string wav_path;          // empty: play through the audio device
    std::optional<Tick> duration;  // --seconds; without it the audio device plays until Ctrl-C
    bool rows = false;
    SoundHardware sound = SoundHardware::SB_AND_COVOX;

    // How much virtual time a WAV render covers.
    Tick wav_duration() const { return duration.value_or(seconds_to_ticks(WAV_DEFAULT_SECONDS)); }
};

// Parses the arguments after the program name. Options take their value as the next argument
// or after '=' (`--wav=out.wav`). Throws UsageError naming the bad part.
StmPlayOptions parse_stmplay_options(std::span<const char* const> args);

extern const char* const STMPLAY_USAGE;

}  // namespace retrace
