// The VGA operations of the programs, each the exact sequence of port accesses that the
// hardware expects.
#pragma once

#include <cstdint>
#include <span>

#include "platform/machine.h"

namespace retrace {

void set_video_mode(Machine& machine, uint8_t mode);
void write_sequencer(Machine& machine, uint8_t index, uint8_t value);
void write_misc_output(Machine& machine, uint8_t value);
void unlock_crtc(Machine& machine);
void write_crtc(Machine& machine, uint8_t index, uint8_t value);
void set_start_address(Machine& machine, uint16_t address);
// Loads rgb.size() / 3 entries from `first_entry` on; only the low six bits of a byte count.
void load_dac(Machine& machine, uint8_t first_entry, std::span<const uint8_t> rgb);
// Returns at once inside a vertical retrace, otherwise at the start of the next one.
void wait_vretrace(Machine& machine);

}  // namespace retrace
