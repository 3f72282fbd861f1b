#include "player/stmplay/row_watch.h"

namespace retrace {

RowWatch::RowWatch(PlayerEngine& engine, std::FILE* listing, AfterLoop after_loop)
    : engine_(engine), listing_(listing), after_loop_(after_loop) {
    engine_.row_observer = {&RowWatch::on_row, this};
}

RowWatch::~RowWatch() {
    engine_.row_observer = {};
}

void RowWatch::on_row(void* context, uint16_t order_position, uint8_t pattern, uint8_t row) {
    auto& watch = *static_cast<RowWatch*>(context);
    if (order_position < ORDER_LIST_LENGTH) {
        const size_t index = size_t{order_position} * ROWS_PER_PATTERN + row;
        if (watch.played_[index]) watch.looped_ = true;
        watch.played_[index] = true;
    }
    if (watch.looped_ && watch.after_loop_ == AfterLoop::IGNORE) return;
    watch.last_ = DecodedRow{order_position, pattern, row};
    if (watch.listing_) std::fprintf(watch.listing_, "%u %u %u\n", order_position, pattern, row);
}

}  // namespace retrace
