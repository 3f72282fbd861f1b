// The sequencer: five ticks a row; the first decodes the row, the others run its effects.
#include "player/player_engine.h"
#include "player/stm_format.h"

namespace retrace {
namespace {

// Byte 1 of a note that keeps the current volume: instrument 0, volume bits of "no volume".
constexpr uint8_t KEEP_VOLUME = 1;
constexpr uint16_t LAST_ROW_OFFSET = (ROWS_PER_PATTERN - 1) * ROW_SIZE;

}  // namespace

// Called from the mixer's interrupt once per tick: kept out of line, so that the per-sample
// path around the call keeps its values in registers.
[[gnu::noinline]] void PlayerEngine::player_tick() {
    --state.ticks_left;
    if (state.ticks_left != 0) {
        state.samples_left = state.samples_per_tick;
        run_tick_effects();
        return;
    }
    start_row();
}

void PlayerEngine::start_row() {
    for (ChannelState& channel : channels) channel.tick_command = RowCommand::NONE;
    state.ticks_left = TICKS_PER_ROW;

    const uint8_t pattern = order_entry(state.order_position);
    const uint32_t row = PATTERNS_OFFSET + pattern * PATTERN_SIZE + state.row_offset;
    music_status.order = state.order_position;
    music_status.pattern = pattern;
    music_status.row = static_cast<uint8_t>(state.row_offset / ROW_SIZE);
    if (row_observer.entry) {
        row_observer.entry(row_observer.context, state.order_position, pattern,
                           static_cast<uint8_t>(state.row_offset / ROW_SIZE));
    }
    for (int channel = 0; channel < VOICE_COUNT; ++channel) {
        const uint32_t cell = row + channel * CELL_SIZE;
        decode_cell(channel, {module_.byte(cell), module_.byte(cell + 1), module_.byte(cell + 2),
                              module_.byte(cell + 3)});
    }

    publish_voice_settings(VoiceSelection::ALL);
    state.speed_set = false;
    state.samples_left = state.samples_per_tick;  // a new speed applies from this row's first tick
    advance_row();
}

void PlayerEngine::decode_cell(int channel_number, const Cell& cell) {
    ChannelState& channel = channels[channel_number];
    VoiceState& voice = voices[channel_number];

    bool takes_default_volume = false;
    uint8_t volume_instrument = 0;
    MusicStatus::Channel& shown = music_status.channels[channel_number];
    const uint8_t command = cell.byte2 & 0x0F;
    shown.effect = command == 0 ? 0 : static_cast<uint8_t>('A' + command - 1);
    shown.parameter = cell.parameter;
    if (cell.note != NO_NOTE) {
        const uint8_t n = cell.byte1 >> 3;
        shown.note = cell.note;
        if (n != 0) shown.instrument = n;
        volume_instrument = n == 0 ? 0 : n - 1;
        channel.note = cell.note;
        channel.period = tables_.note_table.period(cell.note);
        set_staged_step(voice, channel.period);
        takes_default_volume = cell.byte1 != KEEP_VOLUME;
        voice.set_position_integer(0);
        if (n != 0) {
            const InstrumentEntry& instrument = instruments[n - 1];
            voice.sample_start = instrument.sample_start;
            voice.loop_start = instrument.loop_start;
            voice.loop_end = instrument.loop_end;
            voice.staged.end =
                instrument.loop_end != NO_LOOP ? instrument.loop_end : instrument.length;
        }
    }

    const uint8_t v = (cell.byte1 & 7) | (cell.byte2 & 0xF0) >> 1;
    if (v <= MAX_VOLUME) {  // 65 and above: no volume given
        voice.staged.volume = static_cast<uint8_t>(v * state.master_volume / 64);
    } else if (takes_default_volume) {
        voice.staged.volume = static_cast<uint8_t>(instruments[volume_instrument].default_volume *
                                                   state.master_volume / 64);
    }

    take_row_command(channel, static_cast<RowCommand>(cell.byte2 & 0x0F), cell.parameter);
}

void PlayerEngine::take_row_command(ChannelState& channel, RowCommand command, uint8_t p) {
    switch (command) {
        case RowCommand::SET_SPEED:
            // The lowest channel's set speed wins.
            if (!state.speed_set) {
                state.speed_set = true;
                state.samples_per_tick = static_cast<uint16_t>(p * state.rate_unit / TICKS_PER_ROW);
            }
            break;
        case RowCommand::POSITION_JUMP:
            // The row advance lands on row 0 of entry p (p = 0 wraps to 65,535, then to 0).
            state.order_position = static_cast<uint16_t>(p - 1);
            state.row_offset = LAST_ROW_OFFSET;
            break;
        case RowCommand::PATTERN_BREAK:  // always to row 0 of the next entry: p is not a row
            state.row_offset = LAST_ROW_OFFSET;
            break;
        case RowCommand::VOLUME_SLIDE:
        case RowCommand::PORTAMENTO_DOWN:
        case RowCommand::PORTAMENTO_UP:
        case RowCommand::ARPEGGIO:
            channel.tick_command = command;
            channel.tick_parameter = p;
            break;
        default:  // no command, or one this player ignores
            break;
    }
}

void PlayerEngine::advance_row() {
    state.row_offset += ROW_SIZE;
    if (state.row_offset == PATTERN_SIZE) {
        state.row_offset = 0;
        ++state.order_position;
        // The order list also ends after its last entry, so a list without ORDER_END and
        // a jump past entry 127 both start over at entry 0.
        if (state.order_position >= ORDER_LIST_LENGTH ||
            order_entry(state.order_position) == ORDER_END) {
            state.order_position = 0;
        }
    }
}

void PlayerEngine::publish_voice_settings(VoiceSelection which) {
    for (int v = 0; v < VOICE_COUNT; ++v) {
        VoiceState& voice = voices[v];
        if (which == VoiceSelection::ALL || voice.changed) {
            voice.mixer = voice.staged;
            prepare_mix(voice);
            voice.changed = false;
            music_status.channels[v].volume = voice.mixer.volume;
        }
    }
}

void PlayerEngine::prepare_mix(VoiceState& voice) const {
    voice.end_position = uint32_t{voice.mixer.end} << 16;
    voice.volume_row = tables_.volume_table.row(voice.mixer.volume);
}

uint8_t PlayerEngine::order_entry(uint16_t position) const {
    return module_.byte(ORDER_LIST_OFFSET + position);
}

void PlayerEngine::set_staged_step(VoiceState& voice, uint16_t period) const {
    voice.staged.step = period_to_step(period, state.mix_rate).fixed();
}

}  // namespace retrace
