#include "platform/machine_profiles.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace retrace {
namespace {

// Bus figures: an ISA cycle takes 6 clocks of the 8.33 MHz bus for an 8-bit transfer and 3 for
// a 16-bit one (plus the card's wait states); a VESA local bus or PCI card answers in a few
// clocks of a 33 MHz bus. CPU figures: LOOP, INT and IRET clocks from each CPU's instruction
// timings; work per cycle from Intel's Dhrystone ratings.
constexpr std::array PROFILES{
    NamedMachineProfile{"386sx16",
                        "386SX at 16 MHz, 8-bit ISA VGA",
                        {.port_byte_access = 13,
                         .video_port_access = 13,
                         .port_word_access = 24,
                         .vram_byte_write = 11,
                         .vram_word_write = 21,
                         .vram_read = 12,
                         .loop_iteration = 12,
                         .interrupt_entry = 32,
                         .cpu_hz = 16'000'000,
                         .cycles_per_100_486_cycles = 320}},
    NamedMachineProfile{"386dx33",
                        "386DX at 33 MHz, 16-bit ISA VGA",
                        {.loop_iteration = 6,
                         .interrupt_entry = 16,
                         .cpu_hz = 33'000'000,
                         .cycles_per_100_486_cycles = 267}},
    NamedMachineProfile{"486dx33", "486DX at 33 MHz, 16-bit ISA VGA (the default)", {}},
    NamedMachineProfile{"486dx2-66",
                        "486DX2 at 66 MHz, VESA local bus VGA",
                        {.video_port_access = 5,
                         .port_word_access = 6,
                         .vram_byte_write = 2,
                         .vram_word_write = 2,
                         .vram_read = 4,
                         .loop_iteration = 2,
                         .interrupt_entry = 6,
                         .cpu_hz = 66'000'000,
                         .cycles_per_100_486_cycles = 114}},
    NamedMachineProfile{"pentium90",
                        "Pentium at 90 MHz, PCI VGA",
                        {.video_port_access = 5,
                         .port_word_access = 6,
                         .vram_byte_write = 2,
                         .vram_word_write = 2,
                         .vram_read = 4,
                         .loop_iteration = 1,
                         .interrupt_entry = 2,
                         .cpu_hz = 90'000'000,
                         .cycles_per_100_486_cycles = 60}},
};

}  // namespace

std::span<const NamedMachineProfile> machine_profiles() {
    return PROFILES;
}

std::optional<MachineProfile> find_machine_profile(std::string_view name) {
    const auto same_letter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    };
    for (const NamedMachineProfile& named : PROFILES) {
        const std::string_view candidate = named.name;
        if (std::equal(name.begin(), name.end(), candidate.begin(), candidate.end(), same_letter)) {
            return named.profile;
        }
    }
    return std::nullopt;
}

std::string machine_profile_names() {
    std::string names;
    for (const NamedMachineProfile& named : PROFILES) {
        if (!names.empty()) names += ", ";
        names += named.name;
    }
    return names;
}

}  // namespace retrace
