// One run of stmplay's program on a virtual PC fitted as the options say, ending with the stop
// key: rendered headless into a WAV file, or played aloud. Both throw std::runtime_error with a
// one-line message when they cannot go on.
#pragma once

#include <cstdint>
#include <span>

#include "player/stmplay/stmplay_options.h"

namespace retrace {

// As fast as the host allows: --seconds of virtual time, or else one pass of the song.
void render_to_wav(const StmPlayOptions& options, std::span<const uint8_t> module);
// In real time through the default audio device, until --seconds or Ctrl-C.
void play_aloud(const StmPlayOptions& options, std::span<const uint8_t> module);

}  // namespace retrace
