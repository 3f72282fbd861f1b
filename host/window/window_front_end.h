// Runs the machine in a window: virtual time paced to the wall clock, every frame shown, the
// DAC's sound played, host key presses typed into the PC's keyboard as key strokes, and the
// scripted keys typed at their times. Every key the PC receives goes into the key log.
//
// The viewer moves about in the run with keys that never reach the PC (transport_keys.h) and
// the timeline under the picture. Going forward runs ahead at full speed; going back asks the
// runner to start over on a fresh machine (ReplayRequested), which this front end then runs
// ahead, headless, to the frame sought. A key typed after going back replaces what the log
// held after it: the run takes a new course from there.
//
// The inspector's panel (Ctrl+I, or --inspect) shows beside the picture, taken at the retrace
// of the frame on display; the picture is drawn sharp or through a CRT's glass (Ctrl+L, or
// --look). Both only look: the machine runs the same with them.
//
// A run that ends as it plays closes the window. One that ends while paused, or while the
// viewer seeks to its end, holds its last frame, paused, so that the viewer can go back.
//
// Closing the window, or Ctrl-C on the terminal, stops the run (RunStopped CLOSED).
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/inspect/inspector.h"
#include "host/inspect/panel_painter.h"
#include "host/look/look.h"
#include "host/output/recorder.h"
#include "host/run/ctrl_c.h"
#include "host/run/front_end.h"
#include "host/run/key_log.h"
#include "host/run/run_position.h"
#include "host/window/audio_output.h"
#include "host/window/display_window.h"
#include "host/window/run_transport.h"

namespace retrace {

struct WindowRunSetup {
    const ProgramSequence* command;
    RunSurveyor surveyor;  // runs the command's programs headless, to learn the run's course
    std::span<const ScriptedKey> keys;
    OutputFilter filter = OutputFilter::CARD;
    Tick from = 0;  // the window shows the run from here on
    Tick deadline = NEVER;
    bool inspect = false;  // the panel shows from the start
    Look look = Look::SHARP;
};

class WindowFrontEnd : public FrontEnd {
  public:
    WindowFrontEnd(Machine& machine, Recorder& recorder, std::unique_ptr<DisplayWindow> window,
                   const WindowRunSetup& setup);

    void on_vertical_retrace(Tick when) override;
    void on_sound_byte(Tick when, uint8_t value) override;
    void finish() override;

    // Whether an audio device plays the sound: without one the window goes on silently.
    bool has_sound() const { return audio_ != nullptr; }
    // The run starts over on `machine`, fresh, after ReplayRequested: it runs ahead to the
    // retrace `target`, then shows on from there.
    void start_over(Machine& machine, Tick target);
    const KeyLog& key_log() const { return position_.key_log(); }
    // The programs have ended: unless the end came while paused or seeking, returns at once,
    // and the window closes. Otherwise shows the last frame, paused, until the viewer closes
    // the window or resumes (returns), or goes back (ReplayRequested).
    void hold_at_end();

  private:
    void record_frame(Tick when);
    void show(const Frame& frame);
    void wait_while_paused();
    void handle_events();
    void handle_key(const SDL_KeyboardEvent& key);
    void handle_mouse(const SDL_Event& event);
    void apply(Transport transport);
    std::optional<TimelineView> timeline();
    void update_title();
    void save_frame();
    void show_panel(bool shown);
    void paint_panel(Tick retrace);

    RunPosition position_;
    Recorder& recorder_;
    std::unique_ptr<DisplayWindow> window_;
    std::unique_ptr<AudioOutput> audio_;
    CtrlCCatcher ctrl_c_;  // after the window and the audio, which may set up signal handling
    RunTransport transport_;
    const ProgramSequence& command_;

    bool dragging_ = false;
    Uint32 timeline_until_ = 0;  // SDL ticks: the timeline shows until then after a mouse move
    Uint32 hint_until_ = 0;
    // Outputs keep each moment of the run once, as first played: after going back they wait
    // until the run passes what they have.
    Tick recorded_frames_to_ = 0;
    Tick recorded_sound_to_ = 0;
    bool swallow_enter_release_ = false;
    bool at_end_ = false;  // held at the end of the run
    Frame frame_;
    std::optional<Inspector> inspector_;  // while the panel shows
    PanelPainter panel_;                  // the panel of the frame on display
    uint64_t panel_version_ = 0;          // counts the panels painted
    std::vector<Rect> panel_changed_;     // what the last panel painted changed
};

}  // namespace retrace
