#include "tools/songgen/song_timing.h"

#include <set>
#include <string>
#include <utility>

namespace retrace::songgen {

namespace {

constexpr int TICKS_PER_ROW = 5;
constexpr int RATE_UNIT = MIX_RATE / 790;

}  // namespace

int row_samples_for_speed(uint8_t parameter) {
    return TICKS_PER_ROW * (parameter * RATE_UNIT / TICKS_PER_ROW);
}

Timeline play_through(const Song& song) {
    const int entries = static_cast<int>(song.order.size());
    Timeline timeline{{}, 0};
    std::set<std::pair<int, int>> played;
    int order_index = 0, row = 0, row_samples = DEFAULT_ROW_SAMPLES;
    while (played.insert({order_index, row}).second) {
        const Row& cells = song.patterns.at(song.order[order_index]).rows[row];
        bool speed_set = false;
        std::optional<int> jump;
        bool leave_pattern = false;
        for (const Cell& cell : cells) {
            if (cell.command == RowCommand::SET_SPEED && !speed_set) {
                speed_set = true;
                row_samples = row_samples_for_speed(cell.parameter);
            } else if (cell.command == RowCommand::POSITION_JUMP) {
                jump = cell.parameter;
                leave_pattern = true;
            } else if (cell.command == RowCommand::PATTERN_BREAK) {
                leave_pattern = true;
            }
        }
        timeline.rows.push_back({order_index, row, timeline.loop_sample, row_samples});
        timeline.loop_sample += row_samples;

        if (jump && *jump > entries) {
            throw SongError("position jump to entry " + std::to_string(*jump) +
                            " beyond the order list");
        }
        if (leave_pattern || ++row == ROWS_PER_PATTERN) {
            row = 0;
            order_index = jump ? *jump : order_index + 1;
            if (order_index == entries) order_index = 0;  // the end marker
        }
    }
    return timeline;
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
