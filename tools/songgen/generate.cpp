/*
 * Turns a parsed song into module bytes: it synthesises one sample per instrument, in instrument
 * order so that sample indices match instrument numbers, and passes them with the song to
 * write_module.
 */
#include "tools/songgen/generate.h"

#include "tools/songgen/stm_writer.h"
#include "tools/songgen/synthesise.h"

namespace retrace::songgen {

std::vector<uint8_t> generate_module(const Song& song) {
    std::vector<Sample> samples;
    for (const Instrument& instrument : song.instruments) samples.push_back(synthesise(instrument));
    return write_module(song, samples);
}

}  // namespace retrace::songgen
