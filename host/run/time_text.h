// Virtual times on the command line: decimal seconds since the program started.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace retrace {

// "2", "0.5", ".25" or "31." as master ticks; nullopt for anything else (signs, exponents,
// hexadecimal, "inf", empty text) and for times too large to count.
std::optional<Tick> parse_seconds(std::string_view text);

// The shortest decimal seconds ("12.5", "0.0500000") that parse_seconds reads back as exactly
// `ticks`.
std::string format_seconds(Tick ticks);

// The name a saved frame takes: "demo-61.020.png", the command and the frame's time rounded up
// to the millisecond, a time at which --shot shows the same frame.
std::string frame_file_name(std::string_view command, Tick retrace);

}  // namespace retrace
