// The picture as the glass of a VGA monitor showed it: each scan line a soft horizontal beam
// with dark gaps between the lines (the line count is the mode's own: a 200-line mode is drawn
// twice, 400 lines), brighter lines a little wider (the bloom of a hot spot), and the red,
// green and blue stripes of an aperture-grille mask. Drawn on the CPU, so that it works on any
// host; PNG shots stay the machine's own pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/vga/vga.h"

namespace retrace {

// The scan lines a VGA monitor draws for a frame of `height` displayed lines: modes of fewer
// than 350 lines are double scanned (the monitor's 31.5 kHz lines need at least that many).
int monitor_scan_lines(int height);

class CrtLook {
  public:
    // Paints `frame` at width x height (4:3, the whole picture) into `out` as RGB.
    void render(const Frame& frame, int width, int height, std::vector<uint8_t>& out);

  private:
    // The beam's weight on each output row for each of a few brightness levels, kept while the
    // sizes stay the same.
    static constexpr int LEVELS = 16;
    void prepare(int scan_lines, int height);

    int prepared_lines_ = 0;
    int prepared_height_ = 0;
    std::vector<int> row_line_;                             // the scan line nearest each output row
    std::vector<std::array<uint16_t, LEVELS>> row_weight_;  // 0 to 256 by brightness level
};

}  // namespace retrace
