// The timer interrupt that plays the module, and its installation.
#include "platform/pc_ops.h"
#include "player/player.h"

namespace retrace {
namespace {

constexpr uint8_t DSP_DIRECT_OUTPUT = 0x10;

// CPU work of the handler on a 486 beyond its port accesses, which the machine charges
// itself: register saves, the four voices, and the sequencer's tick when one ends.
constexpr uint32_t HANDLER_CYCLES = 40;
constexpr uint32_t VOICE_MIX_CYCLES = 25;
constexpr uint32_t TICK_EFFECT_CYCLES = 60 + VOICE_COUNT * 120;  // up to a division per channel
constexpr uint32_t ROW_DECODE_CYCLES = 300 + VOICE_COUNT * 160;  // cells, notes and steps

}  // namespace

Player::Player(Machine& machine, std::span<const uint8_t, PLAYER_TABLES_SIZE> tables,
               std::span<const uint8_t> module)
    : PlayerEngine(tables, module), machine_(machine) {}

void Player::install_mixer() {
    machine_.cli();
    hook_vector(machine_, TIMER_VECTOR, InterruptHandler::of<&Player::mixer_interrupt>(this),
                state.saved_timer_vector);
    program_timer(machine_, state.timer_divisor);
    machine_.publish_music_status(&music_status);
    machine_.sti();
}

void Player::remove_mixer() {
    machine_.cli();
    program_timer(machine_, 0);  // 65,536: the BIOS rate
    unhook_vector(machine_, TIMER_VECTOR, state.saved_timer_vector);
    withdraw_music_status();
    machine_.sti();
}

// A program that ends without removing the mixer must not leave the machine pointing at it.
Player::~Player() {
    withdraw_music_status();
}

void Player::withdraw_music_status() {
    if (machine_.music_status() == &music_status) machine_.publish_music_status(nullptr);
}

// Runs once per output sample: the port accesses, the machine's clock and the mix are all
// pulled into this one function rather than called.
[[gnu::flatten]] void Player::mixer_interrupt() {
    if (sound_output.dsp_handshake) dsp_write(machine_, DSP_DIRECT_OUTPUT);
    const uint8_t accumulator = mix_voices();
    machine_.cpu_cycles(HANDLER_CYCLES + VOICE_COUNT * VOICE_MIX_CYCLES);

    if (sound_output.dsp_handshake) {
        dsp_wait_write_buffer(machine_);
        dsp_write(machine_, accumulator);
    } else {
        covox_write(machine_, accumulator);
    }

    --state.samples_left;  // from 0 it wraps: a tick of speed 0 lasts 65,536 samples
    if (state.samples_left == 0) {
        player_tick();
        machine_.cpu_cycles(state.ticks_left == TICKS_PER_ROW ? ROW_DECODE_CYCLES
                                                              : TICK_EFFECT_CYCLES);
    }
    send_eoi(machine_);
}

}  // namespace retrace
