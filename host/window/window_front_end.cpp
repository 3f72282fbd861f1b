#include "host/window/window_front_end.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "host/inspect/panel_painter.h"
#include "host/output/png_writer.h"
#include "host/run/program_run.h"
#include "host/window/typed_key.h"

namespace retrace {
namespace {

// Keys go to the keyboard a little ahead of their time, at their exact time, but not far
// ahead: the keyboard queues codes in order, so a key typed by hand waits behind every code
// typed ahead of it. More than a frame, so that every key is typed before its time comes.
constexpr Tick KEY_LOOKAHEAD = MASTER_HZ / 20;
// How far past the last key, and past where the viewer is, the run's course is looked up.
constexpr Tick COURSE_LOOKAHEAD = 60 * MASTER_HZ;
constexpr Tick SHORT_SEEK = 5 * MASTER_HZ;
constexpr Tick LONG_SEEK = 30 * MASTER_HZ;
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
    : machine_(&machine),
      recorder_(recorder),
      window_(std::move(window)),
      audio_(AudioOutput::open(setup.filter)),
      command_(*setup.command),
      surveyor_(setup.surveyor),
      deadline_(setup.deadline),
      log_(setup.keys),
      codes_(scan_codes_for(log_.keys())),
      hint_until_(SDL_GetTicks() + HINT_MS) {
    type_keys_until(machine.now() + KEY_LOOKAHEAD);
    if (setup.from > 0) {
        running_ahead_ = true;
        run_ahead_to_ = setup.from;
    }
    window_->set_look(setup.look);
    if (setup.inspect) show_panel(true);
    update_title();
}

void WindowFrontEnd::start_over(Machine& machine, Tick target) {
    machine_ = &machine;
    if (inspector_) inspector_.emplace(machine);
    at_end_ = false;
    next_code_ = 0;
    typed_until_ = 0;
    type_keys_until(machine.now() + KEY_LOOKAHEAD);
    running_ahead_ = true;
    run_ahead_to_ = target;
}

void WindowFrontEnd::type_keys_until(Tick when) {
    for (; next_code_ < codes_.size() && codes_[next_code_].when <= when; ++next_code_) {
        machine_->keyboard().type(codes_[next_code_].when, codes_[next_code_].code);
    }
    typed_until_ = std::max(typed_until_, when);
}

void WindowFrontEnd::take_live_key(KeyStroke key) {
    // Codes up to typed_until_ are in the keyboard already: the key comes after them. Its
    // codes sort after theirs, so the codes typed so far stay a prefix of the new list.
    log_.take(std::max(machine_->now(), typed_until_), key);
    codes_ = scan_codes_for(log_.keys());
    course_.reset();
    // Frames to come may differ now (a key can change the video mode).
    std::erase_if(seen_, [this](Tick retrace) { return retrace > machine_->now(); });
    type_keys_until(typed_until_);
}

void WindowFrontEnd::on_sound_byte(Tick when, uint8_t value) {
    const DacSource source = dac_source_of(*machine_);
    if (inspector_) inspector_->sound_byte(when, value);
    if (audio_ && !running_ahead_ && !paused_) audio_->dac_byte(when, value, source);
    if (when >= recorded_sound_to_) {
        recorder_.record_sound(when, value, source);
        recorded_sound_to_ = when + 1;
    }
}

void WindowFrontEnd::record_frame(Tick when) {
    if (when < recorded_frames_to_ || !recorder_.wants_frame()) return;
    if (running_ahead_) machine_->vga().scan_out(frame_);
    recorder_.record_frame(when, frame_, machine_->cpu_load().late_frames());
    recorded_frames_to_ = when + 1;
}

void WindowFrontEnd::on_vertical_retrace(Tick when) {
    if (!running_ahead_) {
        if (!paused_) {
            std::this_thread::sleep_for(pacer_.wait_before(when, WallClockPacer::Clock::now()));
        }
        handle_events();
    }
    type_keys_until(when + KEY_LOOKAHEAD);
    if (seen_.empty() || when > seen_.back()) seen_.push_back(when);
    if (running_ahead_) {
        // On to the last frame that completes by the time sought.
        if (when < run_ahead_to_ &&
            machine_->vga().next_vertical_retrace(when + 1) <= run_ahead_to_) {
            record_frame(when);
            return;
        }
        running_ahead_ = false;
        pacer_.restart();
        if (audio_ && !paused_) audio_->restart(when);
    }
    retrace_ = when;
    machine_->vga().scan_out(frame_);
    if (inspector_) paint_panel(when, frame_);
    show(frame_);
    record_frame(when);
    if (audio_ && !paused_) audio_->update(when);
    step_ = false;
    wait_while_paused();
}

void WindowFrontEnd::show(const Frame& frame) {
    const std::optional<TimelineView> view = timeline();
    window_->present(frame, view ? &*view : nullptr, inspector_ ? &panel_ : nullptr,
                     panel_version_);
    update_title();
    window_->show_late_frames(machine_->cpu_load().late_frames());
}

void WindowFrontEnd::wait_while_paused() {
    while (paused_ && !step_ && !running_ahead_) {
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
        if (step_ || (seek_to_ && event.type == SDL_KEYDOWN)) break;
    }
    if (seek_to_) {
        const Tick target = *seek_to_;
        seek_to_.reset();
        seek(target);
    }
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
        // Holding a step or seek key repeats it; the others act once a press.
        const bool repeats = transport != Transport::PAUSE && transport != Transport::SAVE_FRAME;
        if (!event.repeat || repeats) apply(*transport);
        return;
    }
    // Ctrl and Alt go to the PC with the key (Ctrl+C is DOS's); the host's own (GUI) do not.
    if (event.repeat || (event.keysym.mod & KMOD_GUI)) return;
    if (const auto stroke = typed_key(key, event.keysym.mod)) take_live_key(*stroke);
}

void WindowFrontEnd::handle_mouse(const SDL_Event& event) {
    const Rect bar = window_->timeline_area();
    if (event.type == SDL_MOUSEMOTION) {
        timeline_until_ = SDL_GetTicks() + TIMELINE_AFTER_MOUSE_MS;
        if (dragging_) seek_to_ = timeline_time_at(bar, event.motion.x, course().end);
    } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
               on_timeline(bar, event.button.x, event.button.y)) {
        dragging_ = true;
        seek_to_ = timeline_time_at(bar, event.button.x, course().end);
    } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
        dragging_ = false;
    }
}

void WindowFrontEnd::apply(Transport transport) {
    // Relative seeks add up over the events of one poll.
    const Tick base = seek_to_.value_or(retrace_);
    switch (transport) {
        case Transport::PAUSE:
            set_paused(!paused_);
            break;
        case Transport::FRAME_FORWARD:
            set_paused(true);
            step_ = true;
            break;
        case Transport::FRAME_BACK:
            set_paused(true);
            if (const auto before = frame_before(seen_, retrace_)) go_to_frame(*before);
            break;
        case Transport::BACK_5S:
            seek_to_ = base - std::min(base, SHORT_SEEK);
            break;
        case Transport::FORWARD_5S:
            seek_to_ = base + SHORT_SEEK;
            break;
        case Transport::BACK_30S:
            seek_to_ = base - std::min(base, LONG_SEEK);
            break;
        case Transport::FORWARD_30S:
            seek_to_ = base + LONG_SEEK;
            break;
        case Transport::TO_START:
            seek_to_ = 0;
            break;
        case Transport::SAVE_FRAME:
            save_frame();
            break;
        case Transport::TOGGLE_PANEL:
            show_panel(!inspector_);
            break;
        case Transport::CYCLE_LOOK:
            window_->set_look(window_->look() == Look::SHARP ? Look::CRT : Look::SHARP);
            break;
    }
}

void WindowFrontEnd::set_paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        if (audio_) audio_->fade_out();
        return;
    }
    pacer_.restart();
    if (audio_) audio_->restart(machine_->now());
}

void WindowFrontEnd::seek(Tick when) {
    // Back, the frames are those seen already; forward, no further than the run goes.
    if (when > retrace_ && course().ended) when = std::min(when, course().end);
    go_to_frame(when > retrace_ ? when : frame_at(seen_, when));
}

void WindowFrontEnd::go_to_frame(Tick when) {
    if (when == retrace_) return;
    if (audio_) audio_->fade_out();
    if (when > retrace_) {
        running_ahead_ = true;
        run_ahead_to_ = when;
        return;
    }
    throw ReplayRequested{when};
}

const RunCourse& WindowFrontEnd::course() {
    if (!course_) {
        const Tick last_key = log_.keys().empty() ? 0 : log_.keys().back().when;
        const Tick horizon = std::max({last_key, retrace_, run_ahead_to_}) + COURSE_LOOKAHEAD;
        course_ = surveyor_.survey(log_.keys(), std::min(horizon, deadline_));
    }
    return *course_;
}

std::optional<TimelineView> WindowFrontEnd::timeline() {
    if (!paused_ && !dragging_ && SDL_GetTicks() >= timeline_until_) return std::nullopt;
    const RunCourse& known = course();
    TimelineView view{.now = retrace_,
                      .length = std::max(known.end, retrace_),
                      .length_known = known.ended,
                      .programs = {}};
    for (size_t i = 0; i < known.program_starts.size() && i < command_.programs.size(); ++i) {
        view.programs.push_back({known.program_starts[i], command_.programs[i].name});
    }
    return view;
}

void WindowFrontEnd::update_title() {
    // The program on screen is the one whose file the drive holds.
    const ProgramInfo* on_screen = &command_.programs.front();
    for (const ProgramInfo& program : command_.programs) {
        if (machine_->dos().file_exists(program.dos_name)) on_screen = &program;
    }
    std::string title = std::string(on_screen->name) + ": " + keys_text(on_screen->keys);
    if (timeline()) {
        std::array<char, 64> times{};
        std::snprintf(times.data(), times.size(), "  [%.1f / %.1f s%s]", ticks_to_seconds(retrace_),
                      ticks_to_seconds(std::max(course().end, retrace_)),
                      course().ended ? "" : "+");
        title += times.data();
    }
    if (paused_) title += at_end_ ? "  PAUSED AT THE END" : "  PAUSED";
    if (paused_ || SDL_GetTicks() < hint_until_) title += std::string("  (") + TRANSPORT_HINT + ")";
    window_->set_title(title);
}

void WindowFrontEnd::save_frame() {
    // Named by the frame's time rounded up to the millisecond, at which --shot shows it too.
    const double seconds = std::ceil(ticks_to_seconds(retrace_) * 1000) / 1000;
    std::array<char, 32> time{};
    std::snprintf(time.data(), time.size(), "%.3f", seconds);
    const std::string path = std::string(command_.name) + "-" + time.data() + ".png";
    try {
        write_png(path, window_->shown());
        std::printf("%s: saved the frame at %s s as %s\n", command_.name, time.data(),
                    path.c_str());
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
    inspector_.emplace(*machine_);
    // Paused, the machine stands at the retrace of the frame on display; playing, the next
    // frame brings its panel.
    if (paused_ && !step_ && !running_ahead_) paint_panel(retrace_, window_->shown());
}

void WindowFrontEnd::paint_panel(Tick retrace, const Frame& frame) {
    paint_inspected_frame(inspector_->capture(retrace), frame, panel_);
    ++panel_version_;
}

void WindowFrontEnd::hold_at_end() {
    if (!paused_ && !running_ahead_) return;
    if (running_ahead_) {
        // The frames run through were not drawn: the last is shown by going back to it.
        set_paused(true);
        if (!seen_.empty() && seen_.back() != retrace_) throw ReplayRequested{seen_.back()};
        running_ahead_ = false;
    }
    at_end_ = true;
    while (paused_) {
        SDL_Delay(PAUSED_POLL_MS);
        try {
            handle_events();
        } catch (const RunStopped&) {
            return;  // closed: the run has ended already, as its programs ended it
        }
        // Nothing lies ahead of the end.
        step_ = running_ahead_ = false;
        show(window_->shown());
    }
}

void WindowFrontEnd::finish() {
    if (audio_ && !paused_) {
        audio_->update(machine_->now());
        audio_->drain();
    }
}

}  // namespace retrace
