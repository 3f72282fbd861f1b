#include "tools/songgen/song_timing.h"

#include <set>
#include <string>
#include <utility>

#include "embedded/player_tables.h"
#include "player/player_engine.h"
#include "tools/songgen/stm_writer.h"

namespace retrace::songgen {

namespace {

// Notes the rows as the player's sequencer decodes them and checks each new one for a jump
// past the end marker, which the player would quietly take back to entry 0.
struct Walk {
    explicit Walk(const Song& song) : song(song) {}

    const Song& song;
    std::set<std::pair<int, int>> played;
    RowVisit next{};
    bool repeated = false;

    static void on_row(void* context, uint16_t order_position, uint8_t pattern, uint8_t row) {
        Walk& walk = *static_cast<Walk*>(context);
        walk.next = {order_position, row, 0, 0};
        walk.repeated = !walk.played.insert({order_position, row}).second;
        if (walk.repeated) return;
        // Of several jumps in a row the last one counts.
        std::optional<int> jump;
        for (const Cell& cell : walk.song.patterns.at(pattern).rows[row]) {
            if (cell.command == RowCommand::POSITION_JUMP) jump = cell.parameter;
        }
        if (jump && *jump > static_cast<int>(walk.song.order.size())) {
            throw SongError("position jump to entry " + std::to_string(*jump) +
                            " beyond the order list");
        }
    }
};

}  // namespace

int row_samples_for_speed(uint8_t parameter) {
    const int rate_unit = MIX_RATE / RATE_UNIT_DIVISOR;
    return TICKS_PER_ROW * (parameter * rate_unit / TICKS_PER_ROW);
}

Timeline play_through(const Song& song) {
    // Timing needs only the patterns and the order list: the instruments go in without samples.
    const std::vector<uint8_t> module =
        write_module(song, std::vector<Sample>(song.instruments.size()));
    PlayerEngine engine(embedded::player_tables().first<PLAYER_TABLES_SIZE>(), module);
    engine.set_mix_rate(MIX_RATE);
    engine.init_module();
    Walk walk(song);
    engine.row_observer = {&Walk::on_row, &walk};

    Timeline timeline{{}, 0};
    for (;;) {
        engine.start_row();
        if (walk.repeated) return timeline;
        walk.next.start_sample = timeline.loop_sample;
        walk.next.samples = engine.state.samples_per_tick * TICKS_PER_ROW;
        timeline.rows.push_back(walk.next);
        timeline.loop_sample += walk.next.samples;
    }
}

std::optional<int64_t> order_position_reached(const Timeline& timeline, int order_index) {
    for (size_t i = 0; i + 1 < timeline.rows.size(); ++i) {
        if (timeline.rows[i].order_index != order_index &&
            timeline.rows[i + 1].order_index == order_index) {
            return timeline.rows[i].start_sample;
        }
    }
    return std::nullopt;
}

}  // namespace retrace::songgen
