// A machine profile changes only when things happen: finale, run with music on every named
// machine, decodes the same data, leaves the same picture in video memory at the end of each
// frame's work and sends the same sound bytes in the same order as on the default machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "finale/finale.h"
#include "finale/tests/finale_program_file.h"
#include "host/run/key_script.h"
#include "platform/machine_profiles.h"

namespace retrace::test {
namespace {

size_t digest(std::span<const uint8_t> bytes) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// What the program does, without when: the picture as each frame's work ends, and the sound.
struct Outcome {
    std::vector<size_t> decoded;   // tables, module, and the canvas and palette at the end
    std::vector<size_t> pictures;  // the DAC and video memory at each retrace wait
    std::vector<uint8_t> sound;
    uint64_t late_frames = 0;
};

class Watch : public MachineObserver {
  public:
    Watch(Machine& machine, Outcome& outcome) : machine_(machine), outcome_(outcome) {}
    void on_retrace_wait(Tick) override {
        // The DAC at every frame; the whole of video memory at every 16th, which keeps the
        // run short and still catches a step of the effect done out of its turn.
        const Vga& vga = machine_.vga();
        size_t picture = digest(vga.dac());
        const bool whole_memory = waits_++ % 16 == 0;
        for (int plane = 0; whole_memory && plane < 4; ++plane) {
            std::vector<uint8_t> bytes(Vga::PLANE_SIZE);
            for (size_t i = 0; i < bytes.size(); ++i) {
                bytes[i] = vga.plane_byte(plane, static_cast<uint16_t>(i));
            }
            picture = picture * 31 + digest(bytes);
        }
        outcome_.pictures.push_back(picture);
    }
    void on_sound_byte(Tick, uint8_t value) override { outcome_.sound.push_back(value); }

  private:
    Machine& machine_;
    Outcome& outcome_;
    size_t waits_ = 0;
};

Outcome run_finale_on(const MachineProfile& profile) {
    Outcome outcome;
    Machine machine(MachineConfig{.profile = profile,
                                  .program_dos_name = "FINALE.EXE",
                                  .program_file = finale_archive_file()});
    Watch watch(machine, outcome);
    machine.set_observer(&watch);
    type_scan_codes(machine.keyboard(), scan_codes_for(parse_key_script("0.5:y")));
    const auto finale = std::make_unique<Finale>(machine);
    EXPECT_THROW(finale->run(), ProgramTerminated);
    machine.set_observer(nullptr);
    outcome.decoded = {digest(finale->player_tables), digest(finale->module_buffer),
                       digest(finale->effect.canvas), digest(finale->effect.palette_area)};
    outcome.late_frames = machine.cpu_load().late_frames();
    return outcome;
}

TEST(FinaleOnEveryMachine, DoesTheSameWorkInTheSameOrderOnlyAtOtherTimes) {
    const Outcome reference = run_finale_on(*find_machine_profile(DEFAULT_MACHINE));
    ASSERT_GT(reference.pictures.size(), 2200u);
    for (const NamedMachineProfile& machine : machine_profiles()) {
        SCOPED_TRACE(std::string(machine.name));
        const Outcome outcome = run_finale_on(machine.profile);
        EXPECT_EQ(outcome.decoded, reference.decoded);
        EXPECT_EQ(outcome.pictures, reference.pictures);
        // The mixer plays from its installation to its removal: the bytes are the same, and
        // as many as the frames in between last, which a late frame lengthens.
        const size_t common = std::min(outcome.sound.size(), reference.sound.size());
        EXPECT_TRUE(std::equal(outcome.sound.begin(), outcome.sound.begin() + common,
                               reference.sound.begin()));
        const size_t samples_per_frame = 8008 / 70 + 1;
        EXPECT_LE(std::max(outcome.sound.size(), reference.sound.size()) - common,
                  samples_per_frame * (outcome.late_frames + reference.late_frames + 1));
    }
}

}  // namespace
}  // namespace retrace::test
