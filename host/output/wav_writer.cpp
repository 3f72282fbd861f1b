#include "host/output/wav_writer.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace retrace {
namespace {

constexpr size_t HEADER_SIZE = 44;
// RIFF sizes are 32-bit: a longer stream keeps its samples but the header says as many as fit.
constexpr uint64_t MAX_DATA_SIZE = std::numeric_limits<uint32_t>::max() - HEADER_SIZE;

void put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
void put16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

std::array<uint8_t, HEADER_SIZE> header(uint32_t sample_rate, uint32_t data_size) {
    std::array<uint8_t, HEADER_SIZE> h{};
    std::memcpy(&h[0], "RIFF", 4);
    put32(&h[4], static_cast<uint32_t>(HEADER_SIZE - 8 + data_size + (data_size & 1)));
    std::memcpy(&h[8], "WAVEfmt ", 8);
    put32(&h[16], 16);           // format chunk size
    put16(&h[20], 1);            // PCM
    put16(&h[22], 1);            // mono
    put32(&h[24], sample_rate);  // samples per second
    put32(&h[28], sample_rate);  // bytes per second
    put16(&h[32], 1);            // bytes per sample frame
    put16(&h[34], 8);            // bits per sample
    std::memcpy(&h[36], "data", 4);
    put32(&h[40], data_size);
    return h;
}

}  // namespace

WavWriter::WavWriter(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw std::runtime_error("cannot write '" + path + "': " + std::strerror(errno));
    const auto empty = header(0, 0);
    std::fwrite(empty.data(), 1, empty.size(), file_);
}

WavWriter::~WavWriter() {
    if (file_) std::fclose(file_);
}

void WavWriter::flush() {
    if (file_) {
        std::fwrite(buffer_.data(), 1, buffered_, file_);
        written_ += buffered_;
    }
    buffered_ = 0;  // once the file is finished, later samples go nowhere
}

void WavWriter::finish(uint32_t sample_rate) {
    if (!file_) return;
    flush();
    const uint32_t data_size = static_cast<uint32_t>(std::min(written_, MAX_DATA_SIZE));
    if (written_ & 1) std::fputc(0, file_);  // chunks are padded to an even length
    const auto complete = header(sample_rate, data_size);
    const bool ok = std::fseek(file_, 0, SEEK_SET) == 0 &&
                    std::fwrite(complete.data(), 1, complete.size(), file_) == complete.size() &&
                    !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!ok || !closed) throw std::runtime_error("cannot write '" + path_ + "'");
}

}  // namespace retrace
