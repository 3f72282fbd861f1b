#include "host/tests/test_program.h"

#include <SDL.h>

#include <array>
#include <csignal>
#include <stdexcept>

#include "host/window/window_front_end.h"
#include "platform/pc_ops.h"
#include "platform/vga_ops.h"

namespace retrace::testing {
namespace {

constexpr uint16_t SAMPLE_RATE_DIVISOR = 149;  // 8008 Hz
constexpr int PAINTED_ROWS = 20;

enum class Ending {
    KEY,
    KEY_LEAVING_TIMER,
    FAILURE,
    CLOSE_WINDOW,
    CTRL_C,
    TYPE_IN_WINDOW,
    USER_ACTIONS
};

void push_key(Uint32 type, SDL_Scancode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

std::vector<UserAction> user_actions;
size_t next_user_action = 0;

// One action a frame at most: the window acts on one before the next is sent.
void send_due_user_action(Tick now) {
    if (next_user_action == user_actions.size() ||
        seconds_to_ticks(user_actions[next_user_action].at) > now) {
        return;
    }
    for (const UserKey& key : user_actions[next_user_action++].keys) {
        const auto scancode = static_cast<SDL_Scancode>(key.scancode);
        const auto modifiers = static_cast<Uint16>(key.modifiers);
        push_key(SDL_KEYDOWN, scancode, modifiers);
        push_key(SDL_KEYUP, scancode, modifiers);
    }
}

class TestProgram {
  public:
    TestProgram(Machine& machine, Ending ending) : machine_(machine), ending_(ending) {}

    void run() {
        check_own_file();
        sound_blaster_ = dsp_reset(machine_);
        if (sound_blaster_) dsp_write(machine_, 0xD1);
        set_video_mode(machine_, 0x13);
        machine_.vram_fill(0, 1, 320 * PAINTED_ROWS);
        hook_vector(machine_, TIMER_VECTOR, InterruptHandler::of<&TestProgram::timer_isr>(this),
                    saved_timer_);
        program_timer(machine_, SAMPLE_RATE_DIVISOR);

        for (uint64_t frame = 0;; ++frame) {
            const std::array<uint8_t, 3> colour{frame_red(frame), 0, 63};
            load_dac(machine_, 1, colour);
            if (machine_.bios().peek_key()) break;
            if (frame == 5 && ending_ == Ending::FAILURE) {
                throw std::runtime_error("the test program failed\non purpose");
            }
            if (frame == 5 && ending_ == Ending::CLOSE_WINDOW) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
            if (frame == 5 && ending_ == Ending::CTRL_C) std::raise(SIGINT);
            if (frame == 5 && ending_ == Ending::TYPE_IN_WINDOW) type_in_window();
            // The user watches the window, not the runs that look ahead in the background.
            if (ending_ == Ending::USER_ACTIONS &&
                dynamic_cast<WindowFrontEnd*>(machine_.observer())) {
                send_due_user_action(machine_.now());
            }
            // The start of the next retrace, even when called inside one.
            machine_.advance_to(machine_.vga().next_vertical_retrace(machine_.now() + 1));
        }

        if (ending_ != Ending::KEY_LEAVING_TIMER) {
            program_timer(machine_, 0);
            unhook_vector(machine_, TIMER_VECTOR, saved_timer_);
        }
        set_video_mode(machine_, 0x03);
        machine_.dos().terminate(0);
    }

  private:
    // The virtual drive holds the running executable under the program's DOS name.
    void check_own_file() {
        const DosResult handle = machine_.dos().open_file("TEST.EXE", 0);
        std::array<char, 4> magic{};
        if (handle.carry ||
            machine_.dos().read_file(static_cast<uint16_t>(handle.value), magic.data(), 4).value !=
                4 ||
            magic != std::array<char, 4>{0x7F, 'E', 'L', 'F'}) {
            throw std::runtime_error("TEST.EXE is not the running executable");
        }
        machine_.dos().close_file(static_cast<uint16_t>(handle.value));
    }

    static void type_in_window() {
        push_key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT);
        push_key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
        push_key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
        push_key(SDL_KEYUP, SDL_SCANCODE_LALT);
        push_key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
        push_key(SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_LSHIFT);
        push_key(SDL_KEYUP, SDL_SCANCODE_Q, KMOD_LSHIFT);
        push_key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
    }

    void timer_isr() {
        const uint8_t sample = static_cast<uint8_t>(samples_++);
        if (sound_blaster_) {
            dsp_write(machine_, 0x10);
            dsp_write(machine_, sample);
        } else {
            covox_write(machine_, sample);
        }
        send_eoi(machine_);
    }

    Machine& machine_;
    Ending ending_;
    bool sound_blaster_ = false;
    uint64_t samples_ = 0;
    InterruptHandler saved_timer_;
};

template <Ending E>
void run(Machine& machine) {
    TestProgram(machine, E).run();
}

}  // namespace

const ProgramInfo UNTIL_KEY{"test", "TEST.EXE", run<Ending::KEY>,
                            "Plays a ramp and changes a colour every frame.",
                            "Keys: any key ends the program."};
const ProgramInfo LEAVES_TIMER_HOOKED{"test", "TEST.EXE", run<Ending::KEY_LEAVING_TIMER>};
const ProgramInfo FAILS{"test", "TEST.EXE", run<Ending::FAILURE>};
const ProgramInfo CLOSES_WINDOW{"test", "TEST.EXE", run<Ending::CLOSE_WINDOW>};
const ProgramInfo PRESSES_CTRL_C{"test", "TEST.EXE", run<Ending::CTRL_C>};
const ProgramInfo TYPES_IN_WINDOW{"test", "TEST.EXE", run<Ending::TYPE_IN_WINDOW>};
const ProgramInfo ACTS_IN_WINDOW{"test", "TEST.EXE", run<Ending::USER_ACTIONS>,
                                 "Plays a ramp and changes a colour every frame.",
                                 "Keys: any key ends the program."};

void set_user_actions(std::vector<UserAction> actions) {
    user_actions = std::move(actions);
    next_user_action = 0;
}

}  // namespace retrace::testing
