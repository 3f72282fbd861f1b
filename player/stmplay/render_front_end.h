// Renders the run's sound into the recorder as fast as the host allows, up to the end of the
// song: the time given, or else one pass of the song (up to the moment that it loops) but no
// more than SONG_PASS_CAP of a song that never loops. It then types the stop key.
#pragma once

#include <optional>
#include <span>

#include "host/listener/listener_sound.h"
#include "host/output/recorder.h"
#include "host/run/front_end.h"
#include "player/stmplay/row_watch.h"

namespace retrace {

constexpr Tick SONG_PASS_CAP = seconds_to_ticks(30 * 60);

class RenderFrontEnd : public FrontEnd {
  public:
    // `stop_at` empty: one pass of the song.
    RenderFrontEnd(Machine& machine, Recorder& recorder, const RowWatch& rows,
                   std::optional<Tick> stop_at);

    void on_sound_byte(Tick when, uint8_t value) override;
    // A render of a time given only keeps the bytes: it takes them in blocks.
    bool takes_sound_in_blocks() const override { return !one_pass_; }
    void on_sound_bytes(std::span<const SoundByte> bytes) override {
        recorder_.record_sound(bytes, dac_source_of(machine_));
    }

  private:
    Machine& machine_;
    Recorder& recorder_;
    const RowWatch& rows_;
    bool one_pass_;
    bool ended_ = false;
};

}  // namespace retrace
