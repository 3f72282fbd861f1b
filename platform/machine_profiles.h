// The named machines the virtual PC can be: a CPU and the bus its VGA card sits on. Each
// profile's figures, and where they come from, are in the README's table of machines.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace retrace {

struct NamedMachineProfile {
    std::string_view name;         // as --machine takes it
    std::string_view description;  // one line for --help
    MachineProfile profile;
};

// Slowest first; the 486DX at 33 MHz, the default, is MachineProfile's own figures.
std::span<const NamedMachineProfile> machine_profiles();
constexpr std::string_view DEFAULT_MACHINE = "486dx33";

// The profile of that name, in any case ("486DX2-66" too).
std::optional<MachineProfile> find_machine_profile(std::string_view name);
// "386sx16, 386dx33, ...": the names, for messages.
std::string machine_profile_names();

}  // namespace retrace
