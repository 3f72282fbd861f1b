// The effects of a row's later ticks: volume slide, portamento and arpeggio.
#include "player/player_engine.h"
#include "player/stm_format.h"

namespace retrace {

void PlayerEngine::run_tick_effects() {
    for (int channel_number = 0; channel_number < VOICE_COUNT; ++channel_number) {
        ChannelState& channel = channels[channel_number];
        VoiceState& voice = voices[channel_number];
        if (channel.tick_command == RowCommand::NONE) continue;
        voice.changed = true;
        const uint8_t p = channel.tick_parameter;
        switch (channel.tick_command) {
            case RowCommand::VOLUME_SLIDE: {
                const uint8_t lo = p & 0x0F;
                uint8_t& volume = voice.staged.volume;
                if (lo != 0) {
                    volume = volume > lo ? volume - lo : 0;
                } else {
                    volume += p >> 4;
                    if (volume > MAX_VOLUME) volume = MAX_VOLUME;
                }
                break;
            }
            case RowCommand::PORTAMENTO_DOWN:
                channel.period += p * 10;
                set_staged_step(voice, channel.period);
                break;
            case RowCommand::PORTAMENTO_UP:
                channel.period -= p * 10;
                set_staged_step(voice, channel.period);
                break;
            case RowCommand::ARPEGGIO: {
                // Offsets over the row's ticks 4, 3, 2, 1: high nibble, low nibble, 0, high.
                const uint16_t t = state.ticks_left % 3;
                const uint8_t offset = t == 2 ? 0 : t == 1 ? p >> 4 : p & 0x0F;
                uint8_t semitone = (channel.note & 0x0F) + offset;
                uint16_t octave = channel.note & 0xF0;  // may pass the table's end
                if (semitone >= 12) {
                    semitone -= 12;
                    octave += 0x10;
                }
                set_staged_step(voice, tables_.note_table.period(octave | semitone));
                break;
            }
            default:  // the other commands act only as their row is decoded
                break;
        }
    }
    publish_voice_settings(VoiceSelection::CHANGED);
}

}  // namespace retrace
