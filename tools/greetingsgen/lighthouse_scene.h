// The scene of the tall picture: a lighthouse on a crag under a full moon, seen from below.
// Stars at the top, the lantern and its beams, the moon, clouds and gulls, the stone tower, a
// tall ship on the horizon, the rocks and the sea at the bottom give every part of its height
// detail for the slow sway. Drawn with plain IEEE arithmetic only (no library sin or exp).
#pragma once

#include <vector>

namespace retrace::greetingsgen {

// TALL_WIDTH x TALL_HEIGHT brightnesses from 0 (black) to 1, line after line, with the dark
// tones already lifted for the monitor.
std::vector<double> render_lighthouse();

}  // namespace retrace::greetingsgen
