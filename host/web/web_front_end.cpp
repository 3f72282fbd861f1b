#include "host/web/web_front_end.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "host/output/run_report.h"
#include "host/run/program_run.h"
#include "host/run/time_text.h"
#include "host/web/page_bridge.h"
#include "host/window/typed_key.h"

namespace retrace {
namespace {

constexpr unsigned PAUSED_POLL_MS = 10;
constexpr int PAUSED_TELL_POLLS = 10;

std::string seconds_json(Tick when) {
    return std::to_string(ticks_to_seconds(when));
}

}  // namespace

WebFrontEnd::WebFrontEnd(Machine& machine, const WebRunSetup& setup)
    : position_(machine, setup.keys, setup.surveyor, setup.deadline),
      command_(*setup.command),
      paced_(setup.paced),
      audio_(setup.paced ? WebAudio::open(setup.filter) : nullptr),
      transport_(position_, audio_.get()) {
    if (paced_ && setup.from > 0) position_.run_ahead_to(setup.from);
}

void WebFrontEnd::on_sound_byte(Tick when, uint8_t value) {
    picture_.sound_byte(when, value);
    if (audio_ && !position_.running_ahead() && !transport_.paused()) {
        audio_->dac_byte(when, value, dac_source_of(position_.machine()));
    }
}

void WebFrontEnd::on_vertical_retrace(Tick when) {
    const bool was_running_ahead = position_.running_ahead();
    if (paced_ && !was_running_ahead) {
        // Always a turn of the event loop, even when late: the page draws and takes input then.
        emscripten_sleep(static_cast<unsigned>(
            std::chrono::duration_cast<std::chrono::milliseconds>(transport_.wait_before(when))
                .count()));
        take_visitor_input();
    }
    if (!position_.at_retrace(when) || !paced_) return;
    if (was_running_ahead) transport_.play_on_from(when);
    show();
    tell_position();
    if (audio_ && !transport_.paused()) audio_->update(when);
    transport_.frame_shown();
    wait_while_paused();
}

void WebFrontEnd::start_over(Machine& machine, Tick target) {
    position_.start_over(machine, target);
    picture_.follow(machine);
}

void WebFrontEnd::show() {
    position_.machine().vga().scan_out(frame_);
    picture_.show(position_.retrace(), frame_);
}

void WebFrontEnd::tell_position() {
    std::string json = "{\"now\":" + seconds_json(position_.retrace());
    json += ",\"paused\":";
    json += transport_.paused() ? "true" : "false";
    json += ",\"program\":" + json_string(program_on_screen(command_, position_.machine()).name);
    json += ",\"frame\":" + json_string(frame_file_name(command_.name, position_.retrace()));
    json += ",\"keys\":" + json_string(position_.key_log().script());
    // Looking the course up runs the programs ahead: only when the page shows the timeline.
    if (retrace_page_wants_course()) {
        const RunCourse& course = position_.course();
        json += ",\"length\":" + seconds_json(position_.known_length());
        json += ",\"ended\":";
        json += course.ended ? "true" : "false";
        json += ",\"marks\":[";
        for (size_t i = 1; i < course.program_starts.size(); ++i) {
            if (i > 1) json += ',';
            json += seconds_json(course.program_starts[i]);
        }
        json += ']';
    }
    json += '}';
    retrace_page_position(json.c_str());
}

void WebFrontEnd::wait_while_paused() {
    // The frame stays; the page hears again where the run is after input, and now and then
    // (the timeline may want the run's course once the pointer comes to it).
    for (int polls = 1; transport_.holding(); ++polls) {
        emscripten_sleep(PAUSED_POLL_MS);
        const bool took_input = take_visitor_input();
        if (!position_.running_ahead() && (took_input || polls % PAUSED_TELL_POLLS == 0)) {
            tell_position();
        }
    }
}

bool WebFrontEnd::take_visitor_input() {
    bool took = false;
    for (int event; (event = retrace_page_next_key_event()) >= 0;) {
        took = true;
        take_key(event);
        // A step or a seek completes before the input after it acts.
        if (transport_.stepping() || transport_.seek_asked()) break;
    }
    for (int command; !transport_.stepping() && !transport_.seek_asked() &&
                      (command = retrace_page_next_command()) >= 0;) {
        took = true;
        if (command == RETRACE_PAGE_SEEK) {
            transport_.seek(seconds_to_ticks(std::max(0.0, retrace_page_command_seconds())));
        } else {
            apply(static_cast<Transport>(command));
        }
    }
    transport_.make_seek();
    return took;
}

void WebFrontEnd::take_key(int event) {
    const auto key = static_cast<SDL_Scancode>(event % RETRACE_PAGE_MODIFIERS);
    const auto modifiers = static_cast<Uint16>(event / RETRACE_PAGE_MODIFIERS % 0x10000);
    const bool repeat = (event & RETRACE_PAGE_KEY_REPEAT) != 0;
    if (const auto transport = transport_for(key, modifiers)) {
        if (!repeat || repeats_when_held(*transport)) apply(*transport);
        return;
    }
    if (repeat) return;
    if (const auto stroke = typed_key(key, modifiers)) position_.take_live_key(*stroke);
}

void WebFrontEnd::apply(Transport transport) {
    if (transport_.apply(transport)) return;
    switch (transport) {
        case Transport::SAVE_FRAME:
            retrace_page_save_frame(frame_file_name(command_.name, position_.retrace()).c_str());
            break;
        case Transport::TOGGLE_PANEL:
            show_panel(!picture_.inspecting());
            break;
        default:
            break;
    }
}

void WebFrontEnd::show_panel(bool shown) {
    if (shown) {
        picture_.inspect(position_.machine());
    } else {
        picture_.stop_inspecting();
    }
    retrace_page_panel_shown(shown ? 1 : 0);
    // Paused, the machine stands at the retrace of the frame on display; playing, the next
    // frame brings the new picture.
    if (transport_.holding()) show();
}

void WebFrontEnd::finish() {
    // Unpaced, or when the run ended before the moment sought, the screen as it stands last.
    if (!paced_ || position_.running_ahead()) show();
}

}  // namespace retrace
