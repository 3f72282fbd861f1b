// Runs the machine in a window: virtual time paced to the wall clock, every frame shown, the
// DAC's sound played, host key presses and releases typed into the PC's keyboard, and the
// scripted keys typed at their times. Closing the window, or Ctrl-C on the terminal, stops the
// run (RunStopped CLOSED).
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "host/output/recorder.h"
#include "host/run/ctrl_c.h"
#include "host/run/front_end.h"
#include "host/run/key_script.h"
#include "host/window/audio_output.h"
#include "host/window/display_window.h"
#include "host/window/wall_clock_pacer.h"

namespace retrace {

class WindowFrontEnd : public FrontEnd {
  public:
    WindowFrontEnd(Machine& machine, Recorder& recorder, std::unique_ptr<DisplayWindow> window,
                   std::span<const TimedScanCode> keys, OutputFilter filter);

    void on_vertical_retrace(Tick when) override;
    void on_sound_byte(Tick when, uint8_t value) override;
    void finish() override;

    // Whether an audio device plays the sound: without one the window goes on silently.
    bool has_sound() const { return audio_ != nullptr; }

  private:
    void type_scripted_keys_until(Tick when);
    void handle_events();

    Machine& machine_;
    Recorder& recorder_;
    std::unique_ptr<DisplayWindow> window_;
    std::unique_ptr<AudioOutput> audio_;
    CtrlCCatcher ctrl_c_;  // after the window and the audio, which may set up signal handling
    WallClockPacer pacer_;
    std::vector<TimedScanCode> scripted_keys_;
    size_t next_scripted_key_ = 0;
    bool swallow_enter_release_ = false;
    Frame frame_;
};

}  // namespace retrace
