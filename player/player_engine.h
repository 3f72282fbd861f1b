// The player without the machine: module set-up, the sequencer with its effects, and the mix
// of the four voices into one output sample. Player (player.h) adds the sound device and the
// timer interrupt around it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/music_status.h"
#include "player/module_image.h"
#include "player/player_records.h"
#include "player/player_tables.h"

namespace retrace {

// Told of each row as start_row decodes it (a command-line player prints them).
struct RowObserver {
    using Entry = void (*)(void* context, uint16_t order_position, uint8_t pattern, uint8_t row);

    Entry entry = nullptr;
    void* context = nullptr;
};

enum class VoiceSelection { ALL, CHANGED };

class PlayerEngine {
  public:
    PlayerEngine(std::span<const uint8_t, PLAYER_TABLES_SIZE> tables,
                 std::span<const uint8_t> module);

    // Set-up, before the mixer is installed.
    void set_mix_rate(uint16_t rate);
    void init_module();
    void reset_player();

    // Sequencer: run by the mixer each time a tick's samples have been produced.
    void player_tick();
    void start_row();
    void run_tick_effects();
    void publish_voice_settings(VoiceSelection which);

    // Advances the four voices by one output sample and returns their sum around 0x80.
    uint8_t mix_voices();

    PlayerState state;
    std::array<VoiceState, VOICE_COUNT> voices;
    std::array<ChannelState, VOICE_COUNT> channels;
    std::array<InstrumentEntry, INSTRUMENT_COUNT> instruments;
    RowObserver row_observer;
    // What an observer of the machine may show of the song: written here, never read here.
    MusicStatus music_status;

  private:
    struct Cell {
        uint8_t note;
        uint8_t byte1;
        uint8_t byte2;
        uint8_t parameter;
    };

    uint8_t order_entry(uint16_t position) const;
    void decode_cell(int channel, const Cell& cell);
    void take_row_command(ChannelState& channel, RowCommand command, uint8_t parameter);
    void advance_row();
    void set_staged_step(VoiceState& voice, uint16_t period) const;
    // Makes the forms of the voice's published settings that the mix reads.
    void prepare_mix(VoiceState& voice) const;

    PlayerTables tables_;
    ModuleImage module_;
};

}  // namespace retrace
