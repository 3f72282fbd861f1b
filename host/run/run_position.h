// Where a viewer is in a run, and moving there: the keys of the run's log typed into the PC as
// it goes (live keys join the log), the frames seen so far, and running ahead to a later frame
// or, to go back, a replay (ReplayRequested: the runner starts over on a fresh machine, and the
// run runs ahead, headless, to the frame sought). A key typed after going back replaces what
// the log held after it: the run takes a new course from there. The window and the page move
// about in a run through it.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "host/run/key_log.h"
#include "host/run/run_course.h"
#include "platform/machine.h"

namespace retrace {

class RunPosition {
  public:
    RunPosition(Machine& machine, std::span<const ScriptedKey> keys, RunSurveyor surveyor,
                Tick deadline);

    // The run starts over on `machine`, fresh, after ReplayRequested: it runs ahead to `target`.
    void start_over(Machine& machine, Tick target);
    // Runs ahead to the frame on display at `when` (the run's start: from there).
    void run_ahead_to(Tick when);

    // At each retrace: types the keys due and notes the frame. True when the frame is the one
    // to show; false while running ahead to a later one.
    bool at_retrace(Tick when);

    // A key typed live now: after every code typed already, and the log's future is dropped.
    void take_live_key(KeyStroke key);

    // The frame to move to for a seek to `when`: the one on display then, within the run as
    // far as it is known; none when that is the frame shown.
    std::optional<Tick> frame_for_seek(Tick when);
    // The frame before the one shown, if there is one.
    std::optional<Tick> previous_frame() const;
    // Moves to the frame completed at `when`, which going back must be a frame seen: forward
    // by running ahead, back by a replay (throws ReplayRequested).
    void go_to_frame(Tick when);
    // Stops running ahead, as at the run's end: returns the last frame run through when it is
    // not the one shown (it was not drawn; going back to it shows it).
    std::optional<Tick> stop_running_ahead();

    // The run's course for the key log as it stands, looked up ahead of the viewer.
    const RunCourse& course();
    // Where the run ends as far as it is known (at least the frame shown).
    Tick known_length() { return std::max(course().end, retrace_); }

    Machine& machine() const { return *machine_; }
    const KeyLog& key_log() const { return log_; }
    Tick retrace() const { return retrace_; }  // the retrace of the frame on screen
    bool running_ahead() const { return running_ahead_; }

  private:
    void type_keys_until(Tick when);

    Machine* machine_;
    RunSurveyor surveyor_;
    Tick deadline_;
    KeyLog log_;
    std::vector<TimedScanCode> codes_;  // the log's keys as scan codes
    size_t next_code_ = 0;              // the first not yet typed into the keyboard
    Tick typed_until_ = 0;              // every code up to here has been typed
    std::optional<RunCourse> course_;   // none: not known for the key log as it is now
    std::vector<Tick> seen_;            // the retraces of the frames so far, in order
    Tick retrace_ = 0;
    bool running_ahead_ = false;
    Tick run_ahead_to_ = 0;  // to the frame on display then
};

}  // namespace retrace
