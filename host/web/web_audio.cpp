#include "host/web/web_audio.h"

#include "host/web/page_bridge.h"

namespace retrace {
namespace {

// About 100 ms ahead: a browser runs timers less evenly than SDL's audio thread, and a frame of
// virtual time plus a late timer must never let the context run dry.
constexpr uint32_t TARGET_MILLISECONDS = 100;
// The queue ran this low (a slow frame): refill it.
constexpr int UNDERRUN_FRACTION = 4;
// The context stopped taking samples (a background tab): start again rather than play late.
constexpr int OVERRUN_FACTOR = 4;

}  // namespace

std::unique_ptr<WebAudio> WebAudio::open(OutputFilter filter) {
    const uint32_t rate = retrace_page_audio_rate();
    if (rate == 0) return nullptr;
    return std::unique_ptr<WebAudio>(new WebAudio(rate, filter));
}

WebAudio::WebAudio(uint32_t rate, OutputFilter filter)
    : rate_(rate),
      filter_(filter),
      sound_(std::make_unique<ListenerSound>(filter, rate)),
      depth_(rate * TARGET_MILLISECONDS / 1000) {}

void WebAudio::fade_out() {
    retrace_page_silence_audio();
    pending_.clear();
    playing_ = false;
}

void WebAudio::restart(Tick from) {
    fade_out();
    sound_ = std::make_unique<ListenerSound>(filter_, rate_, from);
}

void WebAudio::queue(const std::vector<int16_t>& samples) {
    if (!samples.empty()) retrace_page_play_audio(samples.data(), samples.size());
}

void WebAudio::update(Tick now) {
    sound_->render_until(now, pending_);
    int queued = retrace_page_audio_queued();
    if (queued < 0) {
        // Nothing plays yet: the sound of this time is lost, as on a muted set.
        pending_.clear();
        playing_ = false;
        return;
    }
    const auto target = static_cast<int>(depth_.target());
    if (queued > target * OVERRUN_FACTOR) {
        retrace_page_restart_audio();
        queued = 0;
    }
    const bool running_dry = !playing_ || queued < target / UNDERRUN_FRACTION;
    queue(pending_);
    queued += static_cast<int>(pending_.size());
    pending_.clear();
    if (running_dry && queued < target) {
        // Holding the last sample keeps the wave continuous where the gap is filled.
        queue(std::vector<int16_t>(static_cast<size_t>(target - queued), sound_->last_sample()));
        queued = target;
    }
    playing_ = true;
    sound_->set_rate_factor(depth_.update(static_cast<size_t>(queued)));
}

}  // namespace retrace
