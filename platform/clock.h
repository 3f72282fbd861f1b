// Virtual time of the PC: one count per period of the 14.31818 MHz master crystal.
#pragma once

#include <cstdint>

namespace retrace {

using Tick = uint64_t;

constexpr Tick MASTER_HZ = 14'318'180;
// The PIT counts once every 12 master ticks (1,193,181.67 Hz).
constexpr Tick TICKS_PER_PIT_COUNT = 12;

constexpr Tick seconds_to_ticks(double seconds) {
    return seconds <= 0 ? 0 : static_cast<Tick>(seconds * static_cast<double>(MASTER_HZ) + 0.5);
}
constexpr double ticks_to_seconds(Tick ticks) {
    return static_cast<double>(ticks) / static_cast<double>(MASTER_HZ);
}

// How long things take on the modelled machine, in master ticks (one is about 70 ns). The
// defaults describe a 486DX at 33 MHz with a 16-bit ISA VGA card; machine_profiles.h names the
// other machines.
struct MachineProfile {
    uint32_t port_byte_access = 11;   // one IN or OUT of a byte on the ISA bus (~0.77 us)
    uint32_t video_port_access = 11;  // the same on the VGA's ports, which sit on its own bus
    uint32_t port_word_access = 16;   // one 16-bit OUT to the VGA (two bus cycles on an 8-bit card)
    uint32_t vram_byte_write = 7;     // a byte write through the VGA's memory window
    uint32_t vram_word_write = 8;     // a 16-bit write (REP MOVSW moves one per step)
    uint32_t vram_read = 8;           // a byte read back from video memory
    uint32_t loop_iteration = 3;      // one turn of an empty LOOP instruction (~7 cycles)
    uint32_t interrupt_entry = 12;    // INT/IRET round trip with register saves (~30 cycles)
    uint32_t cpu_hz = 33'000'000;     // converts CPU cycles spent on plain computation
    // Routines charged as computation give their cost in 486 cycles; this CPU needs this many
    // cycles for every 100 of those (more on a 386, fewer on a Pentium).
    uint32_t cycles_per_100_486_cycles = 100;
    // Unpacking LZHUF data, in CPU cycles of the published procedure built by a 16-bit C
    // compiler (the README's "Loading" tells how the figures were estimated).
    uint32_t lzhuf_bit_cycles = 28;           // per coded bit: its read and step down the tree
    uint32_t lzhuf_symbol_cycles = 270;       // per literal or match: the tree's update
    uint32_t lzhuf_match_byte_cycles = 25;    // per byte a match copies through the window
    uint32_t lzhuf_rebuild_cycles = 300'000;  // per rebuild of the tree
};

}  // namespace retrace
