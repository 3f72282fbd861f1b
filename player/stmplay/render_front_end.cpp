#include "player/stmplay/render_front_end.h"

#include "player/stmplay/stop_key.h"

namespace retrace {

RenderFrontEnd::RenderFrontEnd(Machine& machine, Recorder& recorder, const RowWatch& rows,
                               std::optional<Tick> stop_at)
    : machine_(machine), recorder_(recorder), rows_(rows), one_pass_(!stop_at) {
    // A time given is known now: the key goes in at exactly that time.
    if (stop_at) type_scan_codes(machine_.keyboard(), stop_key_at(*stop_at));
}

void RenderFrontEnd::on_sound_byte(Tick when, uint8_t value) {
    if (ended_) return;
    // The interrupt that decoded the first repeated row sent its byte before decoding it, so
    // the pass ends with that byte (see the render test of a song that loops).
    if (one_pass_ && (rows_.looped() || when >= SONG_PASS_CAP)) {
        ended_ = true;
        type_scan_codes(machine_.keyboard(), stop_key_at(when));
        return;
    }
    recorder_.record_sound(when, value, dac_source_of(machine_));
}

}  // namespace retrace
