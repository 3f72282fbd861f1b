// Pitched instruments by additive synthesis: bass, leads, plucks, pads and chords.
//
// Every oscillator makes a whole number of cycles within the loop, and every phase is computed
// from the point index modulo the loop length, so the sustained part repeats exactly: the
// points after the loop's end equal those at its start and the seam cannot click. Loops are at
// least 1024 points long because the player drops the overshoot when it wraps a loop, which
// would put short loops audibly out of tune.
#pragma once

#include "tools/songgen/recipe.h"
#include "tools/songgen/sample.h"

namespace retrace::songgen {

constexpr int MIN_LOOP_LENGTH = 1024;

// `cycle` is the number of points in one period of the root at the natural rate.
Sample synthesise_tone(const Recipe& recipe, int cycle);

}  // namespace retrace::songgen
