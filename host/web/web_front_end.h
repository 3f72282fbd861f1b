// Runs the machine in a web page. Paced: virtual time follows the wall clock, every frame goes
// to the page's canvas, the DAC's sound to its audio context, and the visitor's keys into the
// PC's keyboard as key strokes, into the key log; at each retrace the program's stack unwinds
// into the browser's event loop until the frame is due (Asyncify), so the programs keep their
// blocking waits. Unpaced (the host's --headless): the machine runs flat out without a stop,
// and the screen as it stands at the end is shown.
//
// The visitor moves about in the run as in the window: the window's keys, and the page's
// buttons and timeline, which send the same moves (RunPosition: forward runs ahead, back is a
// replay on a fresh machine). After each frame shown the page learns where the run is.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "host/run/front_end.h"
#include "host/run/run_position.h"
#include "host/web/page_picture.h"
#include "host/web/web_audio.h"
#include "host/window/run_transport.h"

namespace retrace {

struct WebRunSetup {
    const ProgramSequence* command;
    RunSurveyor surveyor;  // runs the command's programs headless, to learn the run's course
    std::span<const ScriptedKey> keys;
    bool paced = true;
    OutputFilter filter = OutputFilter::CARD;
    Tick from = 0;  // the page shows the run from here on
    Tick deadline = NEVER;
};

class WebFrontEnd : public FrontEnd {
  public:
    WebFrontEnd(Machine& machine, const WebRunSetup& setup);

    void on_vertical_retrace(Tick when) override;
    void on_sound_byte(Tick when, uint8_t value) override;
    void finish() override;

    // The run starts over on `machine`, fresh, after ReplayRequested.
    void start_over(Machine& machine, Tick target);
    // Shows every frame beside the inspector's panel (the page's `inspect=1`; Ctrl+I toggles it).
    void inspect() { picture_.inspect(position_.machine()); }

  private:
    void show();
    void tell_position();
    void wait_while_paused();
    // Takes the keys and moves waiting in the page; false when there were none.
    bool take_visitor_input();
    void take_key(int event);
    void apply(Transport transport);
    void show_panel(bool shown);

    RunPosition position_;
    const ProgramSequence& command_;
    const bool paced_;
    std::unique_ptr<WebAudio> audio_;
    RunTransport transport_;
    Frame frame_;
    PagePicture picture_;
};

}  // namespace retrace
