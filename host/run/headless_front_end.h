// Runs the machine as fast as the host allows, with keys from the script, handing the recorder
// the frames it asks for and every sound byte.
#pragma once

#include <span>

#include "host/output/recorder.h"
#include "host/run/front_end.h"
#include "host/run/key_script.h"

namespace retrace {

class HeadlessFrontEnd : public FrontEnd {
  public:
    // Types the whole key script into the machine's keyboard at once.
    HeadlessFrontEnd(Machine& machine, Recorder& recorder, std::span<const TimedScanCode> keys);

    void on_vertical_retrace(Tick when) override;
    void on_sound_byte(Tick when, uint8_t value) override {
        recorder_.record_sound(when, value, dac_source_of(machine_));
    }

  private:
    Machine& machine_;
    Recorder& recorder_;
    Frame frame_;
};

}  // namespace retrace
