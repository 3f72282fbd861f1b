#include "host/window/window_front_end.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <thread>

#include "host/inspect/panel_painter.h"
#include "host/output/png_writer.h"
#include "host/run/program_run.h"
#include "host/run/time_text.h"
#include "host/window/typed_key.h"

namespace retrace {
namespace {

constexpr Uint32 TIMELINE_AFTER_MOUSE_MS = 2000;
constexpr Uint32 HINT_MS = 5000;
constexpr Uint32 PAUSED_POLL_MS = 10;

// "Space fades out and ends the program." from the "Keys: ..." line of --help.
std::string keys_text(const char* keys) {
    std::string_view text(keys);
    if (text.starts_with("Keys: ")) text.remove_prefix(6);
    return std::string(text);
}

}  // namespace

WindowFrontEnd::WindowFrontEnd(Machine& machine, Recorder& recorder,
                               std::unique_ptr<DisplayWindow> window, const WindowRunSetup& setup)
    : position_(machine, setup.keys, setup.surveyor, setup.deadline),
      recorder_(recorder),
      window_(std::move(window)),
      audio_(AudioOutput::open(setup.filter)),
      transport_(position_, audio_.get()),
      command_(*setup.command),
      hint_until_(SDL_GetTicks() + HINT_MS) {
    if (setup.from > 0) position_.run_ahead_to(setup.from);
    window_->set_look(setup.look);
    if (setup.inspect) show_panel(true);
    update_title();
}

void WindowFrontEnd::start_over(Machine& machine, Tick target) {
    position_.start_over(machine, target);
    if (inspector_) inspector_.emplace(machine);
    at_end_ = false;
}

void WindowFrontEnd::on_sound_byte(Tick when, uint8_t value) {
    const DacSource source = dac_source_of(position_.machine());
    if (inspector_) inspector_->sound_byte(when, value);
    if (audio_ && !position_.running_ahead() && !transport_.paused())
        audio_->dac_byte(when, value, source);
    if (when >= recorded_sound_to_) {
        recorder_.record_sound(when, value, source);
        recorded_sound_to_ = when + 1;
    }
}

void WindowFrontEnd::record_frame(Tick when) {
    if (when < recorded_frames_to_ || !recorder_.wants_frame()) return;
    if (position_.running_ahead()) position_.machine().vga().scan_out(frame_);
    recorder_.record_frame(when, frame_, position_.machine().cpu_load().late_frames());
    recorded_frames_to_ = when + 1;
}

void WindowFrontEnd::on_vertical_retrace(Tick when) {
    const bool was_running_ahead = position_.running_ahead();
    if (!was_running_ahead) {
        std::this_thread::sleep_for(transport_.wait_before(when));
        handle_events();
    }
    if (!position_.at_retrace(when)) {
        record_frame(when);
        return;
    }
    if (was_running_ahead) transport_.play_on_from(when);
    position_.machine().vga().scan_out(frame_);
    if (inspector_) paint_panel(when);
    show(frame_);
    record_frame(when);
    if (audio_ && !transport_.paused()) audio_->update(when);
    transport_.frame_shown();
    wait_while_paused();
}

void WindowFrontEnd::show(const Frame& frame) {
    const std::optional<TimelineView> view = timeline();
    const PanelPicture panel{panel_.frame(), panel_version_, panel_changed_};
    window_->present(frame, view ? &*view : nullptr, inspector_ ? &panel : nullptr);
    update_title();
    window_->show_late_frames(position_.machine().cpu_load().late_frames());
}

void WindowFrontEnd::wait_while_paused() {
    while (transport_.holding()) {
        SDL_Delay(PAUSED_POLL_MS);
        handle_events();
        // The frame stays; the timeline and the title may change.
        show(window_->shown());
    }
}

void WindowFrontEnd::handle_events() {
    if (ctrl_c_pressed()) throw RunStopped{RunStopped::Reason::CLOSED};
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) throw RunStopped{RunStopped::Reason::CLOSED};
        window_->handle(event);
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) handle_key(event.key);
        handle_mouse(event);
        // A step or a seek by key completes before the keys after it act (a drag on the
        // timeline seeks once for all the moves queued).
        if (transport_.stepping() || (transport_.seek_asked() && event.type == SDL_KEYDOWN)) {
            break;
        }
    }
    transport_.make_seek();
}

void WindowFrontEnd::handle_key(const SDL_KeyboardEvent& event) {
    const SDL_Scancode key = event.keysym.scancode;
    const bool pressed = event.type == SDL_KEYDOWN;
    // Alt+Enter belongs to the window, not to the PC.
    if (key == SDL_SCANCODE_RETURN && pressed && (event.keysym.mod & KMOD_ALT)) {
        if (!event.repeat) window_->toggle_fullscreen();
        swallow_enter_release_ = true;
        return;
    }
    if (key == SDL_SCANCODE_RETURN && !pressed && swallow_enter_release_) {
        swallow_enter_release_ = false;
        return;
    }
    if (!pressed) return;  // a key stroke is released a moment after its press
    if (const auto transport = transport_for(key, event.keysym.mod)) {
        if (!event.repeat || repeats_when_held(*transport)) apply(*transport);
        return;
    }
    // Ctrl and Alt go to the PC with the key (Ctrl+C is DOS's); the host's own (GUI) do not.
    if (event.repeat || (event.keysym.mod & KMOD_GUI)) return;
    if (const auto stroke = typed_key(key, event.keysym.mod)) position_.take_live_key(*stroke);
}

void WindowFrontEnd::handle_mouse(const SDL_Event& event) {
    const Rect bar = window_->timeline_area();
    if (event.type == SDL_MOUSEMOTION) {
        timeline_until_ = SDL_GetTicks() + TIMELINE_AFTER_MOUSE_MS;
        if (dragging_)
            transport_.seek(timeline_time_at(bar, event.motion.x, position_.course().end));
    } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
               on_timeline(bar, event.button.x, event.button.y)) {
        dragging_ = true;
        transport_.seek(timeline_time_at(bar, event.button.x, position_.course().end));
    } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
        dragging_ = false;
    }
}

void WindowFrontEnd::apply(Transport transport) {
    if (transport_.apply(transport)) return;
    switch (transport) {
        case Transport::SAVE_FRAME:
            save_frame();
            break;
        case Transport::TOGGLE_PANEL:
            show_panel(!inspector_);
            break;
        case Transport::CYCLE_LOOK:
            window_->set_look(window_->look() == Look::SHARP ? Look::CRT : Look::SHARP);
            break;
        default:
            break;
    }
}

std::optional<TimelineView> WindowFrontEnd::timeline() {
    if (!transport_.paused() && !dragging_ && SDL_GetTicks() >= timeline_until_)
        return std::nullopt;
    const RunCourse& known = position_.course();
    TimelineView view{.now = position_.retrace(),
                      .length = position_.known_length(),
                      .length_known = known.ended,
                      .programs = {}};
    for (size_t i = 0; i < known.program_starts.size() && i < command_.programs.size(); ++i) {
        view.programs.push_back({known.program_starts[i], command_.programs[i].name});
    }
    return view;
}

void WindowFrontEnd::update_title() {
    const ProgramInfo& on_screen = program_on_screen(command_, position_.machine());
    std::string title = std::string(on_screen.name) + ": " + keys_text(on_screen.keys);
    if (timeline()) {
        std::array<char, 64> times{};
        std::snprintf(times.data(), times.size(), "  [%.1f / %.1f s%s]",
                      ticks_to_seconds(position_.retrace()),
                      ticks_to_seconds(position_.known_length()),
                      position_.course().ended ? "" : "+");
        title += times.data();
    }
    if (transport_.paused()) title += at_end_ ? "  PAUSED AT THE END" : "  PAUSED";
    if (transport_.paused() || SDL_GetTicks() < hint_until_)
        title += std::string("  (") + TRANSPORT_HINT + ")";
    window_->set_title(title);
}

void WindowFrontEnd::save_frame() {
    const std::string path = frame_file_name(command_.name, position_.retrace());
    try {
        write_png(path, window_->shown());
        std::printf("%s: saved the frame as %s\n", command_.name, path.c_str());
        std::fflush(stdout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", command_.name, error.what());
    }
}

void WindowFrontEnd::show_panel(bool shown) {
    window_->make_room_for_panel(shown);
    if (!shown) {
        inspector_.reset();
        return;
    }
    inspector_.emplace(position_.machine());
    // Paused, the machine stands at the retrace of the frame on display; playing, the next
    // frame brings its panel.
    if (transport_.holding()) {
        paint_panel(position_.retrace());
    }
}

void WindowFrontEnd::paint_panel(Tick retrace) {
    // The window draws the frame over the panel's corner itself.
    panel_changed_ = panel_.paint(inspector_->capture(retrace), nullptr);
    ++panel_version_;
}

void WindowFrontEnd::hold_at_end() {
    if (!transport_.paused() && !position_.running_ahead()) return;
    if (position_.running_ahead()) {
        // The frames run through were not drawn: the last is shown by going back to it.
        transport_.set_paused(true);
        if (const auto last = position_.stop_running_ahead()) throw ReplayRequested{*last};
    }
    at_end_ = true;
    while (transport_.paused()) {
        SDL_Delay(PAUSED_POLL_MS);
        try {
            handle_events();
        } catch (const RunStopped&) {
            return;  // closed: the run has ended already, as its programs ended it
        }
        // Nothing lies ahead of the end.
        transport_.frame_shown();
        position_.stop_running_ahead();
        show(window_->shown());
    }
}

void WindowFrontEnd::finish() {
    if (audio_ && !transport_.paused()) {
        audio_->update(position_.machine().now());
        audio_->drain();
    }
}

}  // namespace retrace
