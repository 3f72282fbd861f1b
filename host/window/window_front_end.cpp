#include "host/window/window_front_end.h"

#include <thread>

#include "host/window/sdl_scan_codes.h"
#include "platform/keymap.h"

namespace retrace {
namespace {

// Scripted keys go to the keyboard a little ahead of their time, at their exact time, but not
// far ahead: the keyboard queues codes in order, so a key typed by hand now would otherwise
// wait behind every scripted key.
constexpr Tick SCRIPT_LOOKAHEAD = MASTER_HZ / 20;

}  // namespace

WindowFrontEnd::WindowFrontEnd(Machine& machine, Recorder& recorder,
                               std::unique_ptr<DisplayWindow> window,
                               std::span<const TimedScanCode> keys, OutputFilter filter)
    : machine_(machine),
      recorder_(recorder),
      window_(std::move(window)),
      audio_(AudioOutput::open(filter)),
      scripted_keys_(keys.begin(), keys.end()) {
    type_scripted_keys_until(machine.now() + SCRIPT_LOOKAHEAD);
}

void WindowFrontEnd::type_scripted_keys_until(Tick when) {
    for (; next_scripted_key_ < scripted_keys_.size() &&
           scripted_keys_[next_scripted_key_].when <= when;
         ++next_scripted_key_) {
        const TimedScanCode& key = scripted_keys_[next_scripted_key_];
        machine_.keyboard().type(key.when, key.code);
    }
}

void WindowFrontEnd::on_sound_byte(Tick when, uint8_t value) {
    const DacSource source = dac_source_of(machine_);
    if (audio_) audio_->dac_byte(when, value, source);
    recorder_.record_sound(when, value, source);
}

void WindowFrontEnd::on_vertical_retrace(Tick when) {
    std::this_thread::sleep_for(pacer_.wait_before(when, WallClockPacer::Clock::now()));
    handle_events();
    type_scripted_keys_until(when + SCRIPT_LOOKAHEAD);
    machine_.vga().scan_out(frame_);
    window_->present(frame_);
    window_->show_late_frames(machine_.cpu_load().late_frames());
    if (recorder_.wants_frame()) {
        recorder_.record_frame(when, frame_, machine_.cpu_load().late_frames());
    }
    if (audio_) audio_->update(when);
}

void WindowFrontEnd::handle_events() {
    if (ctrl_c_pressed()) throw RunStopped{RunStopped::Reason::CLOSED};
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) throw RunStopped{RunStopped::Reason::CLOSED};
        window_->handle(event);
        if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) continue;
        const SDL_Scancode key = event.key.keysym.scancode;
        const bool pressed = event.type == SDL_KEYDOWN;
        // Alt+Enter belongs to the window, not to the PC.
        if (key == SDL_SCANCODE_RETURN && pressed && (event.key.keysym.mod & KMOD_ALT)) {
            if (!event.key.repeat) window_->toggle_fullscreen();
            swallow_enter_release_ = true;
            continue;
        }
        if (key == SDL_SCANCODE_RETURN && !pressed && swallow_enter_release_) {
            swallow_enter_release_ = false;
            continue;
        }
        if (const auto code = set1_make_code(key)) {
            // A held key repeats its make code, as the keyboard's typematic repeat does.
            machine_.keyboard().type(machine_.now(),
                                     pressed ? *code : static_cast<uint8_t>(*code | SCAN_RELEASE));
        }
    }
}

void WindowFrontEnd::finish() {
    if (audio_) {
        audio_->update(machine_.now());
        audio_->drain();
    }
}

}  // namespace retrace
