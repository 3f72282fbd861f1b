// The command line of stmplay:
//   stmplay FILE [--wav OUT.wav] [--seconds S] [--rows] [--sound sb|covox] [--force]
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/clock.h"
#include "platform/machine.h"

namespace retrace {

struct StmPlayOptions {
    bool help = false;
    bool version = false;
    std::string module_path;
    std::string wav_path;  // empty: play through the audio device
    // --seconds. Without it a WAV render holds one pass of the song, and the audio device
    // plays until Ctrl-C.
    std::optional<Tick> duration;
    bool rows = false;
    bool force = false;  // play a file whose header is not an STM module's
    SoundHardware sound = SoundHardware::SB_AND_COVOX;
};

// Parses the arguments after the program name. Options take their value as the next argument
// or after '=' (`--wav=out.wav`). Throws UsageError naming the bad part.
StmPlayOptions parse_stmplay_options(std::span<const char* const> args);

extern const char* const STMPLAY_USAGE;

}  // namespace retrace
