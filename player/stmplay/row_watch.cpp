#include "player/stmplay/row_watch.h"

namespace retrace {

RowWatch::RowWatch(PlayerEngine& engine, std::FILE* listing) : engine_(engine), listing_(listing) {
    engine_.row_observer = {&RowWatch::on_row, this};
}

RowWatch::~RowWatch() {
    engine_.row_observer = {};
}

void RowWatch::on_row(void* context, uint16_t order_position, uint8_t pattern, uint8_t row) {
    auto& watch = *static_cast<RowWatch*>(context);
    watch.last_ = DecodedRow{order_position, pattern, row};
    if (watch.listing_) std::fprintf(watch.listing_, "%u %u %u\n", order_position, pattern, row);
}

}  // namespace retrace
