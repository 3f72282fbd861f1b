// Runs the machine in a web page. Paced: virtual time follows the wall clock, every frame goes
// to the page's canvas, the DAC's sound to its audio context, and the visitor's keys into the
// PC's keyboard; at each retrace the program's stack unwinds into the browser's event loop
// until the frame is due (Asyncify), so the programs keep their blocking waits. Unpaced (the
// host's --headless): the machine runs flat out without a stop, and the screen as it stands
// at the end is shown. The scripted keys are typed at once, as the headless front end does.
#pragma once

#include <memory>
#include <span>

#include "host/run/front_end.h"
#include "host/run/key_script.h"
#include "host/web/page_picture.h"
#include "host/web/web_audio.h"
#include "host/window/wall_clock_pacer.h"

namespace retrace {

class WebFrontEnd : public FrontEnd {
  public:
    WebFrontEnd(Machine& machine, std::span<const TimedScanCode> keys, bool paced,
                OutputFilter filter);

    void on_vertical_retrace(Tick when) override;
    void on_sound_byte(Tick when, uint8_t value) override;
    void finish() override;

    // Shows every frame beside the inspector's panel (the page's `inspect=1`).
    void inspect() { picture_.inspect(machine_); }

  private:
    void type_visitor_keys();

    Machine& machine_;
    const bool paced_;
    std::unique_ptr<WebAudio> audio_;
    WallClockPacer pacer_;
    Frame frame_;
    PagePicture picture_;
    Tick last_retrace_ = 0;
};

}  // namespace retrace
