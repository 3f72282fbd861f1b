// The viewer's moves through a run, as the window and the page both take them: pause and play
// on, a frame forward or back, and seeks, which add up over the input of one turn and are
// made together at its end (RunPosition runs ahead or replays). What plays aloud fades out when
// the run pauses or moves, and the wall clock and the sound start again from the frame shown.
#pragma once

#include <optional>

#include "host/run/run_position.h"
#include "host/window/played_sound.h"
#include "host/window/transport_keys.h"
#include "host/window/wall_clock_pacer.h"

namespace retrace {

class RunTransport {
  public:
    // `sound` may be null: the run plays silently.
    RunTransport(RunPosition& position, PlayedSound* sound) : position_(position), sound_(sound) {}

    // Makes a move common to every front end; false for one that the front end makes itself
    // (saving the frame, the panel, the look).
    bool apply(Transport transport);
    // A seek to `when` asked for in the input being taken (a timeline click or drag).
    void seek(Tick when) { seek_to_ = when; }
    bool seek_asked() const { return seek_to_.has_value(); }
    // Makes the seek asked for in the input just taken, if any.
    void make_seek();
    void set_paused(bool paused);

    // The frame on display after running ahead: the wall clock and the sound start from it.
    void play_on_from(Tick when);
    // How long to wait at the retrace `when` for the wall clock (nothing while paused).
    WallClockPacer::Clock::duration wait_before(Tick when);
    // A frame has been shown: a step forward is done.
    void frame_shown() { step_ = false; }

    bool paused() const { return paused_; }
    bool stepping() const { return step_; }
    // Paused on the frame on display, with no step or run ahead under way.
    bool holding() const { return paused_ && !step_ && !position_.running_ahead(); }

  private:
    void move_to(std::optional<Tick> frame);

    RunPosition& position_;
    PlayedSound* sound_;
    WallClockPacer pacer_;
    bool paused_ = false;
    bool step_ = false;            // one frame forward while paused
    std::optional<Tick> seek_to_;  // a seek asked for by the input being taken
};

}  // namespace retrace
