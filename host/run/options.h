// The host command line, shared by every program:
//   PROGRAM [--headless] [--keys SCRIPT|@FILE] [--save-keys FILE] [--from T] [--shot T:FILE]...
//           [--frames DIR] [--wav FILE] [--report FILE] [--max-seconds S] [--sound sb|covox|none]
//           [--scale N] [--fullscreen] [--video FILE] [--filter card|none] [--quiet] [--inspect]
//           [--look sharp|crt] [--machine NAME]
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/listener/analogue_output_filter.h"
#include "host/look/look.h"
#include "host/run/key_script.h"
#include "platform/clock.h"
#include "platform/machine.h"

namespace retrace {

struct ShotRequest {
    Tick when;
    std::string path;
};

struct HostOptions {
    static constexpr double HEADLESS_DEFAULT_MAX_SECONDS = 600;
    static constexpr int DEFAULT_SCALE = 3;
    static constexpr int MAX_SCALE = 8;

    bool help = false;
    bool version = false;
    bool headless = false;
    std::vector<ScriptedKey> keys;
    std::string save_keys_path;  // where the key log goes at the end
    // Showing, writing and recording begin at this virtual time (shots keep their own times).
    Tick from = 0;
    std::vector<ShotRequest> shots;
    std::string frames_dir;
    std::string wav_path;
    std::string report_path;
    std::optional<Tick> max_ticks;
    SoundHardware sound = SoundHardware::SB_AND_COVOX;
    MachineProfile machine{};  // the named machine of --machine, the 486DX at 33 MHz by default
    int scale = DEFAULT_SCALE;
    bool fullscreen = false;
    // A video with sound through ffmpeg, what a listener hears through `filter`, and the
    // progress line that recording shows unless `quiet`.
    std::string video_path;
    OutputFilter filter = OutputFilter::CARD;
    bool quiet = false;
    // Pictures kept (shots, frames, video) show the inspector's panel beside the frame.
    bool inspect = false;
    // How the window and the video show the picture (shots keep the machine's pixels).
    Look look = Look::SHARP;

    // When the run gives up: `--max-seconds`, else 600 s headless and never in the window.
    Tick deadline() const;
    // The virtual PC that the options describe.
    MachineConfig machine_config() const { return {.profile = machine, .sound = sound}; }
};

// Parses the arguments after the program name. Options take their value as the next argument
// or after '=' (`--wav=out.wav`). Throws UsageError naming the bad part.
HostOptions parse_host_options(std::span<const char* const> args);

// `card` or `none`, for --filter. Throws UsageError.
OutputFilter parse_output_filter(std::string_view value);

// One line per option, for --help.
extern const char* const HOST_USAGE;
// One line per machine that --machine names, for --help.
std::string machine_usage();

}  // namespace retrace
