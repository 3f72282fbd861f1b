// The rows as start_row decodes them: the last one for the status line, whether the song has
// looped, and, on request, one line per row on a stream: "ORDER PATTERN ROW" in decimal (the
// order position, the pattern that its entry names, the row 0 to 63).
#pragma once

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "player/player_engine.h"
#include "player/stm_format.h"

namespace retrace {

struct DecodedRow {
    uint16_t order_position;
    uint8_t pattern;
    uint8_t row;
};

class RowWatch {
  public:
    // What happens to the rows decoded once the song has looped.
    enum class AfterLoop { GO_ON, IGNORE };

    // `listing` may be null: then the last row is only kept.
    RowWatch(PlayerEngine& engine, std::FILE* listing, AfterLoop after_loop);
    ~RowWatch();
    // The engine holds this object's address.
    RowWatch(const RowWatch&) = delete;
    RowWatch& operator=(const RowWatch&) = delete;

    const std::optional<DecodedRow>& last() const { return last_; }
    // The song has come back to a row it played: the order list wrapped, or a jump went back
    // to an entry already played. One pass of the song ends where the first repeated row
    // would begin to sound.
    bool looped() const { return looped_; }

  private:
    static void on_row(void* context, uint16_t order_position, uint8_t pattern, uint8_t row);

    PlayerEngine& engine_;
    std::FILE* listing_;
    AfterLoop after_loop_;
    std::optional<DecodedRow> last_;
    // Every row the sequencer can reach: it wraps order positions past the list to entry 0.
    std::bitset<ORDER_LIST_LENGTH * ROWS_PER_PATTERN> played_;
    bool looped_ = false;
};

}  // namespace retrace
