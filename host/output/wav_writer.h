// Streams 8-bit unsigned mono PCM into a WAV file. The sample rate and the lengths go into the
// header when the stream is finished, so the rate may be learnt while the samples arrive.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace retrace {

class WavWriter {
  public:
    // Creates or truncates the file. Throws std::runtime_error when it cannot.
    explicit WavWriter(const std::string& path);
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    void append(uint8_t sample) {
        buffer_[buffered_++] = sample;
        if (buffered_ == BUFFER_SIZE) flush();
    }
    void append(std::span<const uint8_t> samples) {
        append(samples, [](uint8_t sample) { return sample; });
    }
    // Appends the sample `sample_of(item)` of each item, a buffer's room at a time.
    template <class Item, class SampleOf>
    void append(std::span<const Item> items, SampleOf sample_of) {
        while (!items.empty()) {
            const size_t run = std::min(items.size(), BUFFER_SIZE - buffered_);
            uint8_t* const out = buffer_.data() + buffered_;
            for (size_t i = 0; i < run; ++i) out[i] = sample_of(items[i]);
            buffered_ += run;
            items = items.subspan(run);
            if (buffered_ == BUFFER_SIZE) flush();
        }
    }

    // Writes the remaining samples and the header, and closes the file. Throws
    // std::runtime_error on a write error. Only the first call counts.
    void finish(uint32_t sample_rate);

    uint64_t samples() const { return written_ + buffered_; }

  private:
    static constexpr size_t BUFFER_SIZE = 1 << 16;
    void flush();

    std::string path_;
    std::FILE* file_ = nullptr;
    std::vector<uint8_t> buffer_ = std::vector<uint8_t>(BUFFER_SIZE);
    size_t buffered_ = 0;  // the samples waiting in buffer_
    uint64_t written_ = 0;
};

}  // namespace retrace
