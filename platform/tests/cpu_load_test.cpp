// Where the CPU's time goes, on the named machines: a frame loop whose work per frame is a known
// number of word writes to video memory is late exactly on the frames whose work does not fit
// in a frame at the machine's cost of a write, and busy exactly for its work and its handlers.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/machine_profiles.h"
#include "platform/pc_ops.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

// Words written per frame, in turn: the lighter ones fit a mode 0x13 frame (204,293 ticks) on
// every machine; the heavier ones take from 1.2 to 6 frames on the slower machines' buses.
constexpr std::array<size_t, 4> FRAME_WORDS{4000, 12000, 30000, 60000};
constexpr int LOOPS = 3;
constexpr Tick FRAME_TICKS = 204'293;

class FrameBusy : public MachineObserver {
  public:
    explicit FrameBusy(const Machine& machine) : machine_(machine) {}
    void on_vertical_retrace(Tick) override {
        frames.push_back(machine_.cpu_load().last_frame_busy());
    }
    std::vector<Tick> frames;

  private:
    const Machine& machine_;
};

TEST(CpuLoad, LateFramesAreThoseWhoseWorkDoesNotFitAFrameOnTheMachine) {
    const std::vector<uint16_t> words(FRAME_WORDS.back(), 0x0101);
    for (const NamedMachineProfile& named : machine_profiles()) {
        SCOPED_TRACE(std::string(named.name));
        const Tick write = named.profile.vram_word_write;
        Machine machine(MachineConfig{.profile = named.profile});
        set_video_mode(machine, 0x13);
        machine.cli();  // no handler takes any of the frames' time
        FrameBusy observer(machine);
        machine.set_observer(&observer);

        wait_vretrace(machine);
        const Tick busy_before = machine.cpu_load().busy_ticks(machine.now());
        uint64_t expected_late = 0;
        Tick work = 0;
        for (int frame = 0; frame < LOOPS * static_cast<int>(FRAME_WORDS.size()); ++frame) {
            const size_t count = FRAME_WORDS[frame % FRAME_WORDS.size()];
            const size_t frames_before = observer.frames.size();
            machine.vram_copy_words(0, words.data(), count);
            wait_vretrace(machine);
            expected_late += count * write > FRAME_TICKS;
            work += count * write;
            // The seam of a per-frame busy bar: a frame that holds the whole of the work
            // shows it, and the frames of a longer work show all their time busy.
            if (count * write < FRAME_TICKS / 2) {
                ASSERT_EQ(observer.frames.size(), frames_before + 1);
                EXPECT_EQ(observer.frames.back(), count * write);
            } else if (observer.frames.size() > frames_before + 1) {
                EXPECT_GT(observer.frames[frames_before], FRAME_TICKS - 1000);
            }
        }
        EXPECT_EQ(machine.cpu_load().late_frames(), expected_late);
        EXPECT_EQ(machine.cpu_load().missed_retraces(), 0u);
        EXPECT_EQ(machine.cpu_load().busy_ticks(machine.now()) - busy_before, work);
        machine.set_observer(nullptr);
    }
}

// A handler that burns `burn` ticks at every timer interrupt, counting them.
struct Burner {
    Machine* machine;
    Tick burn;
    uint64_t runs = 0;
    void isr() {
        ++runs;
        machine->advance(burn);
        send_eoi(*machine);
    }
};

// The mixer's work while the foreground waits is the CPU's: busy. A handler that holds the CPU
// through the whole vertical retrace hides it from the polling wait, which then ends a frame
// later: a late frame, and a missed retrace.
TEST(CpuLoad, HandlersAreBusyEvenInWaitsAndCanHideTheRetraceFromTheWait) {
    struct Case {
        const char* name;
        Tick burn;
        bool hides_retraces;
    };
    // The vertical retrace of mode 0x13 lasts two lines, about 910 ticks; the timer's period is
    // 149 * 12 = 1788 ticks.
    for (const Case c : {Case{"short handler", 100, false}, Case{"long handler", 1500, true}}) {
        SCOPED_TRACE(c.name);
        const MachineProfile profile{};
        Machine machine(MachineConfig{.profile = profile});
        set_video_mode(machine, 0x13);
        Burner burner{&machine, c.burn};
        InterruptHandler saved;
        hook_vector(machine, TIMER_VECTOR, InterruptHandler::of<&Burner::isr>(&burner), saved);
        program_timer(machine, 149);
        wait_vretrace(machine);
        const Tick busy_before = machine.cpu_load().busy_ticks(machine.now());
        const uint64_t runs_before = burner.runs;
        const uint64_t frames_before = machine.frames();

        // A little work a frame takes the foreground out of the retrace, which a wait inside
        // it would end at once.
        constexpr int FRAMES = 200;
        const std::vector<uint16_t> words(2500, 0x0101);
        const Tick WORK = words.size() * profile.vram_word_write;
        for (int frame = 0; frame < FRAMES; ++frame) {
            machine.vram_copy_words(0, words.data(), words.size());
            wait_vretrace(machine);
        }

        const Tick handler = profile.interrupt_entry + c.burn + profile.port_byte_access;
        const Tick busy = machine.cpu_load().busy_ticks(machine.now()) - busy_before;
        // Every handler's whole time, and the work's; an interrupt that comes in the middle of
        // a write shares the rest of the write's time, and the handler that runs at the end has
        // had only part of its time so far.
        const uint64_t runs = burner.runs - runs_before;
        EXPECT_LE(busy, FRAMES * WORK + runs * handler);
        EXPECT_GE(busy, FRAMES * WORK + runs * (handler - profile.vram_word_write) - handler);
        const uint64_t late = machine.cpu_load().late_frames();
        EXPECT_EQ(machine.cpu_load().missed_retraces(), late);
        EXPECT_EQ(late > 0, c.hides_retraces) << late;
        // A late frame lost at least one retrace, and an in-time one none.
        EXPECT_GE(machine.frames() - frames_before, FRAMES + late);
        if (late == 0) {
            EXPECT_EQ(machine.frames() - frames_before, uint64_t{FRAMES});
        }
    }
}

}  // namespace
}  // namespace retrace
