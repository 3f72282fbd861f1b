#include "host/listener/listener_sound.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace retrace {
namespace {

// Enough for a frame or two of output per call into the resampler.
constexpr size_t RESAMPLE_BLOCK = 4096;

int64_t floor_div(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

int16_t to_sample(float level) {
    return static_cast<int16_t>(std::clamp(std::lround(level * 32768.0f), -32768L, 32767L));
}

}  // namespace

ListenerSound::ListenerSound(OutputFilter filter, uint32_t output_rate, Tick start)
    : filter_choice_(filter),
      output_rate_(output_rate),
      silence_end_(start),
      resampled_(RESAMPLE_BLOCK) {}

ListenerSound::~ListenerSound() {
    if (resampler_) src_delete(resampler_);
}

void ListenerSound::set_rate_factor(double factor) {
    rate_factor_ = factor;
}

void ListenerSound::silence_until(Tick when, std::vector<int16_t>& out) {
    if (when <= silence_end_) return;
    const auto before = static_cast<uint64_t>(silence_samples_);
    silence_samples_ += static_cast<double>(when - silence_end_) * output_rate_ * rate_factor_ /
                        static_cast<double>(MASTER_HZ);
    silence_end_ = when;
    out.insert(out.end(), static_cast<uint64_t>(silence_samples_) - before, int16_t{0});
}

void ListenerSound::start_slots(Tick when, DacSource source, std::vector<int16_t>& out) {
    int error = 0;
    resampler_ = src_new(SRC_SINC_MEDIUM_QUALITY, 1, &error);
    if (!resampler_) {
        throw std::runtime_error(std::string("sound resampler: ") + src_strerror(error));
    }
    const Tick counts = source.timer_divisor == 0 ? 65'536 : source.timer_divisor;
    const Tick period = counts * TICKS_PER_PIT_COUNT;
    const double timer_rate = static_cast<double>(MASTER_HZ) / static_cast<double>(period);
    const int steps = static_cast<int>(std::ceil(output_rate_ / timer_rate));
    const double internal_rate = steps * timer_rate;
    // The first slot that starts once the silence ends; slots before the first byte hold the
    // middle level.
    const int64_t first = -floor_div(static_cast<int64_t>(when - std::min(when, silence_end_)),
                                     static_cast<int64_t>(period));
    slots_.emplace(Slots{when, period, steps, internal_rate,
                         AnalogueOutputFilter(filter_choice_, source.device, internal_rate),
                         first});
    silence_until(
        static_cast<Tick>(static_cast<int64_t>(when) + first * static_cast<int64_t>(period)), out);
}

void ListenerSound::draw_slots_before(int64_t slot) {
    Slots& slots = *slots_;
    for (; slots.next < slot; ++slots.next) {
        for (int step = 0; step < slots.steps; ++step) {
            staircase_.push_back(slots.filter.step(level_));
        }
    }
}

void ListenerSound::realign_slots(Tick when) {
    Slots& slots = *slots_;
    const auto period = static_cast<int64_t>(slots.period);
    // The level holds through the silence: every slot that started by `when`, then the part of
    // one up to it, in whole internal steps.
    draw_slots_before(floor_div(static_cast<int64_t>(when - slots.first_byte), period));
    const int64_t drawn_until = static_cast<int64_t>(slots.first_byte) + slots.next * period;
    const int64_t rest = static_cast<int64_t>(when) - drawn_until;
    const int64_t steps = rest > 0 ? (rest * slots.steps + period / 2) / period : 0;
    for (int64_t step = 0; step < steps; ++step) staircase_.push_back(slots.filter.step(level_));
    slots.first_byte = when;
    slots.next = 0;
}

void ListenerSound::dac_byte(Tick when, uint8_t value, DacSource source,
                             std::vector<int16_t>& out) {
    if (!slots_) {
        start_slots(when, source, out);
    } else if (when - last_byte_ >= REALIGN_GAP) {
        realign_slots(when);
    }
    last_byte_ = when;
    const auto period = static_cast<int64_t>(slots_->period);
    // The slot whose start is nearest: a byte a little late or early still lands in its own.
    draw_slots_before(
        floor_div(static_cast<int64_t>(when - slots_->first_byte) + period / 2, period));
    level_ = static_cast<float>(value - 128) / 128.0f;
    if (staircase_.size() >= RESAMPLE_BLOCK) resample(false, out);
}

void ListenerSound::render_until(Tick when, std::vector<int16_t>& out) {
    if (!slots_) {
        silence_until(when, out);
        return;
    }
    const auto period = static_cast<int64_t>(slots_->period);
    // Slot s is final once no byte can round to it: from its start plus half a period.
    draw_slots_before(floor_div(static_cast<int64_t>(when) -
                                    static_cast<int64_t>(slots_->first_byte) - period / 2,
                                period) +
                      1);
    resample(false, out);
}

void ListenerSound::finish(Tick end, std::vector<int16_t>& out) {
    if (!slots_) {
        silence_until(end, out);
        return;
    }
    const auto period = static_cast<int64_t>(slots_->period);
    // Every slot that started before the end.
    draw_slots_before(
        -floor_div(static_cast<int64_t>(slots_->first_byte) - static_cast<int64_t>(end), period));
    resample(true, out);
}

void ListenerSound::resample(bool end_of_input, std::vector<int16_t>& out) {
    size_t used = 0;
    for (;;) {
        SRC_DATA data{};
        data.data_in = staircase_.data() + used;
        data.input_frames = static_cast<long>(staircase_.size() - used);
        data.data_out = resampled_.data();
        data.output_frames = static_cast<long>(resampled_.size());
        data.src_ratio = ratio();
        data.end_of_input = end_of_input ? 1 : 0;
        if (const int error = src_process(resampler_, &data)) {
            throw std::runtime_error(std::string("sound resampler: ") + src_strerror(error));
        }
        used += static_cast<size_t>(data.input_frames_used);
        for (long i = 0; i < data.output_frames_gen; ++i) out.push_back(to_sample(resampled_[i]));
        if (data.output_frames_gen > 0) last_sample_ = out.back();
        if (used == staircase_.size() && data.output_frames_gen == 0) break;
    }
    staircase_.clear();
}

void append_little_endian(std::span<const int16_t> samples, std::vector<uint8_t>& out) {
    for (int16_t sample : samples) {
        out.push_back(static_cast<uint8_t>(sample));
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8));
    }
}

}  // namespace retrace
