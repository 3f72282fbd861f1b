#include "host/web/web_front_end.h"

#include <emscripten.h>

#include <chrono>

#include "host/web/page_bridge.h"
#include "host/window/sdl_scan_codes.h"
#include "platform/keymap.h"

namespace retrace {

WebFrontEnd::WebFrontEnd(Machine& machine, std::span<const TimedScanCode> keys, bool paced,
                         OutputFilter filter)
    : machine_(machine), paced_(paced), audio_(paced ? WebAudio::open(filter) : nullptr) {
    type_scan_codes(machine.keyboard(), keys);
}

void WebFrontEnd::on_sound_byte(Tick when, uint8_t value) {
    picture_.sound_byte(when, value);
    if (audio_) audio_->dac_byte(when, value, dac_source_of(machine_));
}

void WebFrontEnd::on_vertical_retrace(Tick when) {
    last_retrace_ = when;
    if (!paced_) return;
    const auto wait = pacer_.wait_before(when, WallClockPacer::Clock::now());
    // Always a turn of the event loop, even when late: the page draws and takes keys then.
    emscripten_sleep(
        static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
    type_visitor_keys();
    machine_.vga().scan_out(frame_);
    picture_.show(when, frame_);
    if (audio_) audio_->update(when);
}

void WebFrontEnd::type_visitor_keys() {
    for (int event; (event = retrace_page_next_key_event()) >= 0;) {
        const auto key = static_cast<SDL_Scancode>(event & ~RETRACE_PAGE_KEY_RELEASE);
        if (const auto code = set1_make_code(key)) {
            const bool released = (event & RETRACE_PAGE_KEY_RELEASE) != 0;
            machine_.keyboard().type(machine_.now(),
                                     released ? static_cast<uint8_t>(*code | SCAN_RELEASE) : *code);
        }
    }
}

void WebFrontEnd::finish() {
    if (paced_) return;
    machine_.vga().scan_out(frame_);
    picture_.show(last_retrace_, frame_);
}

}  // namespace retrace
