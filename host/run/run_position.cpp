#include "host/run/run_position.h"

#include <algorithm>

#include "host/run/program_run.h"

namespace retrace {
namespace {

// Keys go to the keyboard a little ahead of their time, at their exact time, but not far
// ahead: the keyboard queues codes in order, so a key typed by hand waits behind every code
// typed ahead of it. More than a frame, so that every key is typed before its time comes.
constexpr Tick KEY_LOOKAHEAD = MASTER_HZ / 20;
// How far past the last key, and past where the viewer is, the run's course is looked up.
constexpr Tick COURSE_LOOKAHEAD = 60 * MASTER_HZ;

}  // namespace

RunPosition::RunPosition(Machine& machine, std::span<const ScriptedKey> keys, RunSurveyor surveyor,
                         Tick deadline)
    : machine_(&machine),
      surveyor_(surveyor),
      deadline_(deadline),
      log_(keys),
      codes_(scan_codes_for(log_.keys())) {
    type_keys_until(machine.now() + KEY_LOOKAHEAD);
}

void RunPosition::start_over(Machine& machine, Tick target) {
    machine_ = &machine;
    next_code_ = 0;
    typed_until_ = 0;
    type_keys_until(machine.now() + KEY_LOOKAHEAD);
    run_ahead_to(target);
}

void RunPosition::run_ahead_to(Tick when) {
    running_ahead_ = true;
    run_ahead_to_ = when;
}

void RunPosition::type_keys_until(Tick when) {
    for (; next_code_ < codes_.size() && codes_[next_code_].when <= when; ++next_code_) {
        machine_->keyboard().type(codes_[next_code_].when, codes_[next_code_].code);
    }
    typed_until_ = std::max(typed_until_, when);
}

bool RunPosition::at_retrace(Tick when) {
    type_keys_until(when + KEY_LOOKAHEAD);
    if (seen_.empty() || when > seen_.back()) seen_.push_back(when);
    if (running_ahead_) {
        // On to the last frame that completes by the time sought.
        if (when < run_ahead_to_ &&
            machine_->vga().next_vertical_retrace(when + 1) <= run_ahead_to_) {
            return false;
        }
        running_ahead_ = false;
    }
    retrace_ = when;
    return true;
}

void RunPosition::take_live_key(KeyStroke key) {
    // Codes up to typed_until_ are in the keyboard already: the key comes after them. Its
    // codes sort after theirs, so the codes typed so far stay a prefix of the new list.
    log_.take(std::max(machine_->now(), typed_until_), key);
    codes_ = scan_codes_for(log_.keys());
    course_.reset();
    // Frames to come may differ now (a key can change the video mode).
    std::erase_if(seen_, [this](Tick retrace) { return retrace > machine_->now(); });
    type_keys_until(typed_until_);
}

std::optional<Tick> RunPosition::frame_for_seek(Tick when) {
    // Back, the frames are those seen already; forward, no further than the run goes.
    if (when > retrace_ && course().ended) when = std::min(when, course().end);
    const Tick frame = when > retrace_ ? when : frame_at(seen_, when);
    if (frame == retrace_) return std::nullopt;
    return frame;
}

std::optional<Tick> RunPosition::previous_frame() const {
    return frame_before(seen_, retrace_);
}

void RunPosition::go_to_frame(Tick when) {
    if (when > retrace_) {
        run_ahead_to(when);
        return;
    }
    throw ReplayRequested{when};
}

std::optional<Tick> RunPosition::stop_running_ahead() {
    running_ahead_ = false;
    if (!seen_.empty() && seen_.back() != retrace_) return seen_.back();
    return std::nullopt;
}

const RunCourse& RunPosition::course() {
    if (!course_) {
        const Tick last_key = log_.keys().empty() ? 0 : log_.keys().back().when;
        const Tick horizon = std::max({last_key, retrace_, run_ahead_to_}) + COURSE_LOOKAHEAD;
        course_ = surveyor_.survey(log_.keys(), std::min(horizon, deadline_));
    }
    return *course_;
}

}  // namespace retrace
