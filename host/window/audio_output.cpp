#include "host/window/audio_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace retrace {
namespace {

constexpr int WANTED_RATE = 48'000;
constexpr Uint16 DEVICE_BLOCK = 1024;
// About 80 ms ahead: more than a device block and a frame of virtual time together, so that
// ordinary jitter in pacing never lets the device run dry.
constexpr uint32_t TARGET_MILLISECONDS = 80;
// A stall of the run (a dragged window, a slow host) has let the queue run this low: refill it.
constexpr size_t UNDERRUN_FRACTION = 4;
// The device stopped taking samples: drop what waits rather than play it seconds late.
constexpr size_t OVERRUN_FACTOR = 4;
constexpr Uint32 DRAIN_LIMIT_MILLISECONDS = 500;
// Sound that starts or stops other than at its own start or end ramps over this long: a jump
// of level would click.
constexpr uint32_t FADE_MILLISECONDS = 5;

// While SDL probes its audio back ends, the sound libraries under it print their own complaints
// on standard error (ALSA's "cannot find card '0'" and seven more lines on a machine without a
// sound card). Standard error goes to /dev/null meanwhile; the caller says what matters in one
// line of its own.
class MutedStandardError {
  public:
    MutedStandardError() : saved_(::dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~MutedStandardError() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    MutedStandardError(const MutedStandardError&) = delete;
    MutedStandardError& operator=(const MutedStandardError&) = delete;

  private:
    int saved_;
};

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(OutputFilter filter) {
    const MutedStandardError muted;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    SDL_AudioSpec wanted{};
    wanted.freq = WANTED_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = DEVICE_BLOCK;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<AudioOutput>(
        new AudioOutput(device, static_cast<uint32_t>(got.freq), filter));
}

AudioOutput::AudioOutput(SDL_AudioDeviceID device, uint32_t rate, OutputFilter filter)
    : device_(device),
      rate_(rate),
      filter_(filter),
      sound_(std::make_unique<ListenerSound>(filter, rate)),
      depth_(rate * TARGET_MILLISECONDS / 1000),
      fade_in_done_(rate * FADE_MILLISECONDS / 1000) {}

AudioOutput::~AudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

size_t AudioOutput::queued_samples() const {
    return SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
}

void AudioOutput::queue(const std::vector<int16_t>& samples) {
    if (samples.empty()) return;
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    recent_.insert(recent_.end(), samples.begin(), samples.end());
    const size_t keep = depth_.target() * OVERRUN_FACTOR;
    if (recent_.size() > keep) recent_.erase(recent_.begin(), recent_.end() - keep);
}

void AudioOutput::fade_in(std::vector<int16_t>& samples) {
    const size_t length = rate_ * FADE_MILLISECONDS / 1000;
    for (size_t i = 0; i < samples.size() && fade_in_done_ < length; ++i, ++fade_in_done_) {
        samples[i] = static_cast<int16_t>(samples[i] * static_cast<int32_t>(fade_in_done_) /
                                          static_cast<int32_t>(length));
    }
}

void AudioOutput::fade_out() {
    // The queue plays from its front, so what the device takes next is the oldest of the
    // samples still queued: those go on, fading, for a few milliseconds.
    const size_t queued = std::min(queued_samples(), recent_.size());
    SDL_ClearQueuedAudio(device_);
    const auto next = recent_.end() - static_cast<std::ptrdiff_t>(queued);
    std::vector<int16_t> fading(next, next + static_cast<std::ptrdiff_t>(std::min<size_t>(
                                                 queued, rate_ * FADE_MILLISECONDS / 1000)));
    const auto length = static_cast<int32_t>(fading.size());
    for (int32_t i = 0; i < length; ++i) {
        fading[i] = static_cast<int16_t>(fading[i] * (length - i) / length);
    }
    recent_.clear();
    queue(fading);
}

void AudioOutput::restart(Tick from) {
    fade_out();
    sound_ = std::make_unique<ListenerSound>(filter_, rate_, from);
    pending_.clear();
    fade_in_done_ = 0;
    started_ = false;
}

void AudioOutput::update(Tick now) {
    sound_->render_until(now, pending_);
    fade_in(pending_);
    if (queued_samples() > depth_.target() * OVERRUN_FACTOR) SDL_ClearQueuedAudio(device_);
    const bool running_dry = queued_samples() < depth_.target() / UNDERRUN_FRACTION;
    queue(pending_);
    pending_.clear();
    if (!started_ || running_dry) {
        // Holding the last sample keeps the wave continuous where the gap is filled.
        const size_t queued = queued_samples();
        if (queued < depth_.target()) {
            queue(std::vector<int16_t>(depth_.target() - queued, sound_->last_sample()));
        }
    }
    sound_->set_rate_factor(depth_.update(queued_samples()));
    if (!started_) {
        SDL_PauseAudioDevice(device_, 0);
        started_ = true;
    }
}

void AudioOutput::drain() {
    const Uint32 start = SDL_GetTicks();
    while (queued_samples() > 0 && SDL_GetTicks() - start < DRAIN_LIMIT_MILLISECONDS) SDL_Delay(5);
}

}  // namespace retrace
