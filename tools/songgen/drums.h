// Percussion and noise recipes: one-shot drum hits that start and end at zero, and a looped
// band of noise for risers and wind.
#pragma once

#include "tools/songgen/recipe.h"
#include "tools/songgen/sample.h"

namespace retrace::songgen {

// A sine whose pitch falls from `from` to `to` Hz, with a noise click and soft clipping.
Sample synthesise_kick(const Recipe& recipe);
// A short tone under a burst of filtered noise.
Sample synthesise_snare(const Recipe& recipe);
// High-passed noise with an exponential decay: closed and open hi-hats, crashes.
Sample synthesise_hat(const Recipe& recipe);
// Low-passed noise looped whole; filtered around the loop so that the seam is seamless.
Sample synthesise_noise(const Recipe& recipe);

}  // namespace retrace::songgen
