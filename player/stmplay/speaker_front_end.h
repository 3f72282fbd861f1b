// Plays the run's sound through the host's audio device. Virtual time is paced to the wall
// clock at every frame of the virtual PC's display (nothing is shown; the frames only give
// the beat), the status line follows the rows, and the stop key is typed when the time is up
// or Ctrl-C was pressed.
#pragma once

#include <memory>
#include <optional>

#include "host/run/front_end.h"
#include "host/window/audio_output.h"
#include "host/window/wall_clock_pacer.h"
#include "player/stmplay/row_watch.h"
#include "player/stmplay/status_line.h"

namespace retrace {

class SpeakerFrontEnd : public FrontEnd {
  public:
    // `status` may be null (no status line); `stop_at` empty plays until Ctrl-C.
    SpeakerFrontEnd(Machine& machine, std::unique_ptr<AudioOutput> audio, const RowWatch& rows,
                    StatusLine* status, std::optional<Tick> stop_at);

    void on_vertical_retrace(Tick when) override;
    void on_sound_byte(Tick when, uint8_t value) override {
        audio_->dac_byte(when, value, dac_source_of(machine_));
    }
    void finish() override;

  private:
    Machine& machine_;
    std::unique_ptr<AudioOutput> audio_;
    const RowWatch& rows_;
    StatusLine* status_;
    std::optional<Tick> stop_at_;
    bool stop_typed_ = false;
    WallClockPacer pacer_;
};

}  // namespace retrace
