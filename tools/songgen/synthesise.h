// Turns an instrument's recipe into its sample.
#pragma once

#include "tools/songgen/sample.h"
#include "tools/songgen/song.h"

namespace retrace::songgen {

// Throws SongError for an unknown kind or setting, naming the instrument.
Sample synthesise(const Instrument& instrument);

}  // namespace retrace::songgen
