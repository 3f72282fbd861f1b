// The rows as start_row decodes them: the last one for the status line and, on request, one
// line per row on a stream: "ORDER PATTERN ROW" in decimal (the order position, the pattern
// that its entry names, the row 0 to 63).
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "player/player_engine.h"

namespace retrace {

struct DecodedRow {
    uint16_t order_position;
    uint8_t pattern;
    uint8_t row;
};

class RowWatch {
  public:
    // `listing` may be null: then the last row is only kept.
    RowWatch(PlayerEngine& engine, std::FILE* listing);
    ~RowWatch();
    // The engine holds this object's address.
    RowWatch(const RowWatch&) = delete;
    RowWatch& operator=(const RowWatch&) = delete;

    const std::optional<DecodedRow>& last() const { return last_; }

  private:
    static void on_row(void* context, uint16_t order_position, uint8_t pattern, uint8_t row);

    PlayerEngine& engine_;
    std::FILE* listing_;
    std::optional<DecodedRow> last_;
};

}  // namespace retrace
