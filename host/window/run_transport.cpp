#include "host/window/run_transport.h"

namespace retrace {

bool RunTransport::apply(Transport transport) {
    // Relative seeks add up over the input of one turn.
    if (const auto target = seek_target(transport, seek_to_.value_or(position_.retrace()))) {
        seek_to_ = target;
        return true;
    }
    switch (transport) {
        case Transport::PAUSE:
            set_paused(!paused_);
            return true;
        case Transport::FRAME_FORWARD:
            set_paused(true);
            step_ = true;
            return true;
        case Transport::FRAME_BACK:
            set_paused(true);
            move_to(position_.previous_frame());
            return true;
        default:
            return false;
    }
}

void RunTransport::make_seek() {
    if (!seek_to_) return;
    const Tick target = *seek_to_;
    seek_to_.reset();
    move_to(position_.frame_for_seek(target));
}

void RunTransport::set_paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        if (sound_) sound_->fade_out();
        return;
    }
    play_on_from(position_.machine().now());
}

void RunTransport::play_on_from(Tick when) {
    pacer_.restart();
    if (sound_ && !paused_) sound_->restart(when);
}

WallClockPacer::Clock::duration RunTransport::wait_before(Tick when) {
    if (paused_) return WallClockPacer::Clock::duration::zero();
    return pacer_.wait_before(when, WallClockPacer::Clock::now());
}

void RunTransport::move_to(std::optional<Tick> frame) {
    if (!frame) return;
    if (sound_) sound_->fade_out();
    position_.go_to_frame(*frame);
}

}  // namespace retrace
