#include "player/stmplay/speaker_front_end.h"

#include <thread>

#include "host/run/ctrl_c.h"
#include "player/stmplay/stop_key.h"

namespace retrace {

SpeakerFrontEnd::SpeakerFrontEnd(Machine& machine, std::unique_ptr<AudioOutput> audio,
                                 const RowWatch& rows, StatusLine* status,
                                 std::optional<Tick> stop_at)
    : machine_(machine),
      audio_(std::move(audio)),
      rows_(rows),
      status_(status),
      stop_at_(stop_at) {}

void SpeakerFrontEnd::on_vertical_retrace(Tick when) {
    std::this_thread::sleep_for(pacer_.wait_before(when, WallClockPacer::Clock::now()));
    audio_->update(when);
    if (status_) status_->show(rows_.last(), when);
    // Typed now rather than queued ahead: the keyboard takes codes in time order, so a key
    // queued for the end of the song would hold back the one for Ctrl-C.
    if (!stop_typed_ && (ctrl_c_pressed() || (stop_at_ && when >= *stop_at_))) {
        type_scan_codes(machine_.keyboard(), stop_key_at(when));
        stop_typed_ = true;
    }
}

void SpeakerFrontEnd::finish() {
    audio_->update(machine_.now());
    audio_->drain();
    if (status_) status_->end();
}

}  // namespace retrace
