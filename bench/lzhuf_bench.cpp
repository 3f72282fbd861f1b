// Cost of the LZHUF coder on finale's members: the decoder the program uses, a plain
// step-by-step decoder kept as the baseline it must beat by a factor of two with the same
// bytes, and our encoder. Rates are decoded (or encoded) bytes per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "finale/lzhuf_memory_input.h"
#include "tools/lzhuf/host_files.h"
#include "tools/lzhuf/lzhuf_encoder.h"

namespace retrace::lzhuf {
namespace {

// The decoding procedure as plainly as it reads: a bit fetched at a time, the tree updated by
// stepping one node at a time, input in cleared 8192-byte blocks, each byte written to the
// output and the window.
class PlainDecoder {
  public:
    explicit PlainDecoder(const std::vector<uint8_t>& stream) : stream_(stream) {}

    // Decodes into `output`, which holds the stream's size.
    void decode_stream(uint8_t* output) {
        uint32_t text_size = 0;
        for (int i = 0; i < 4; ++i) text_size |= uint32_t{stream_[file_position_++]} << (8 * i);
        if (text_size == 0) return;
        start_huff();
        for (int i = 0; i < N - F; ++i) ring_buffer_[i] = ' ';
        int r = N - F;
        for (uint32_t count = 0; count < text_size;) {
            const int c = decode_char();
            if (c < 256) {
                *output++ = static_cast<uint8_t>(c);
                ring_buffer_[r] = static_cast<uint8_t>(c);
                r = (r + 1) & (N - 1);
                ++count;
            } else {
                const int i = (r - decode_position() - 1) & (N - 1);
                const int j = c - 255 + THRESHOLD;
                for (int k = 0; k < j; ++k) {
                    const uint8_t b = ring_buffer_[(i + k) & (N - 1)];
                    *output++ = b;
                    ring_buffer_[r] = b;
                    r = (r + 1) & (N - 1);
                    ++count;
                }
            }
        }
    }

  private:
    uint8_t take_byte() {
        if (input_index_ == 8192) {
            input_index_ = 0;
            std::memset(input_buffer_, 0, sizeof input_buffer_);
            const size_t n = std::min<size_t>(8192, stream_.size() - file_position_);
            std::memcpy(input_buffer_, stream_.data() + file_position_, n);
            file_position_ += n;
        }
        return input_buffer_[input_index_++];
    }
    void fill() {
        while (getlen_ <= 8) {
            getbuf_ = static_cast<uint16_t>(getbuf_ | take_byte() << (8 - getlen_));
            getlen_ += 8;
        }
    }
    int get_bit() {
        fill();
        const int bit = getbuf_ >> 15;
        getbuf_ = static_cast<uint16_t>(getbuf_ << 1);
        --getlen_;
        return bit;
    }
    int get_byte() {
        fill();
        const int byte = getbuf_ >> 8;
        getbuf_ = static_cast<uint16_t>(getbuf_ << 8);
        getlen_ -= 8;
        return byte;
    }
    void start_huff() {
        for (int i = 0; i < N_CHAR; ++i) {
            freq_[i] = 1;
            son_[i] = static_cast<int16_t>(i + T);
            prnt_[i + T] = static_cast<int16_t>(i);
        }
        for (int i = 0, j = N_CHAR; j <= R; i += 2, ++j) {
            freq_[j] = static_cast<uint16_t>(freq_[i] + freq_[i + 1]);
            son_[j] = static_cast<int16_t>(i);
            prnt_[i] = prnt_[i + 1] = static_cast<int16_t>(j);
        }
        freq_[T] = 0xFFFF;
        prnt_[R] = 0;
    }
    void reconstruct_tree() {
        int j = 0;
        for (int i = 0; i < T; ++i) {
            if (son_[i] >= T) {
                freq_[j] = static_cast<uint16_t>((freq_[i] + 1) / 2);
                son_[j] = son_[i];
                ++j;
            }
        }
        for (int i = 0, j2 = N_CHAR; j2 < T; i += 2, ++j2) {
            const uint16_t f = static_cast<uint16_t>(freq_[i] + freq_[i + 1]);
            int k = j2 - 1;
            while (f < freq_[k]) --k;
            ++k;
            for (int m = j2; m > k; --m) {
                freq_[m] = freq_[m - 1];
                son_[m] = son_[m - 1];
            }
            freq_[k] = f;
            son_[k] = static_cast<int16_t>(i);
        }
        for (int i = 0; i < T; ++i) {
            const int k = son_[i];
            prnt_[k] = static_cast<int16_t>(i);
            if (k < T) prnt_[k + 1] = static_cast<int16_t>(i);
        }
    }
    void update_tree(int c) {
        if (freq_[R] == MAX_FREQ) reconstruct_tree();
        int node = prnt_[c + T];
        do {
            const uint16_t f = ++freq_[node];
            if (f > freq_[node + 1]) {
                int l = node + 1;
                while (f > freq_[l + 1]) ++l;
                freq_[node] = freq_[l];
                freq_[l] = f;
                const int i = son_[node];
                prnt_[i] = static_cast<int16_t>(l);
                if (i < T) prnt_[i + 1] = static_cast<int16_t>(l);
                const int j = son_[l];
                son_[l] = static_cast<int16_t>(i);
                prnt_[j] = static_cast<int16_t>(node);
                if (j < T) prnt_[j + 1] = static_cast<int16_t>(node);
                son_[node] = static_cast<int16_t>(j);
                node = l;
            }
            node = prnt_[node];
        } while (node != 0);
    }
    int decode_char() {
        int node = son_[R];
        while (node < T) node = son_[node + get_bit()];
        node -= T;
        update_tree(node);
        return node;
    }
    int decode_position() {
        int i = get_byte();
        const int c = d_code[i] << 6;
        for (int j = d_len[i] - 2; j > 0; --j) i = (i << 1) + get_bit();
        return c | (i & 0x3F);
    }

    const std::vector<uint8_t>& stream_;
    size_t file_position_ = 0;
    uint8_t input_buffer_[8192]{};
    int input_index_ = 8192;
    uint16_t getbuf_ = 0;
    int getlen_ = 0;
    uint16_t freq_[T + 1]{};
    int16_t son_[T]{};
    int16_t prnt_[T + N_CHAR]{};
    uint8_t ring_buffer_[N]{};
};

// A member's decoded bytes and its stream, made once.
struct Member {
    std::vector<uint8_t> text;
    std::vector<uint8_t> stream;
};

// A 320x1000 picture of shaded bands and rings with a sprinkle of dither: a stream with many
// more symbols than the run-length-like stand-in picture, long enough for the tree to be
// rebuilt several times, which the identity check then covers too.
std::vector<uint8_t> shaded_picture() {
    std::vector<uint8_t> pixels;
    uint32_t noise = 12345;
    for (uint32_t y = 0; y < 1000; ++y) {
        for (uint32_t x = 0; x < 320; ++x) {
            noise = noise * 1103515245 + 12345;
            const uint32_t dither = (noise >> 16) % 6 == 0 ? (noise >> 20) % 4 : 0;
            pixels.push_back(static_cast<uint8_t>((x / 7 + y / 5) % 16 +
                                                  16 * ((x * x + y * y) / 4000 % 4) + dither));
        }
    }
    return pixels;
}

// About 400,000 bytes of English-like prose: words of a small vocabulary drawn with a skew, in
// sentences and lines. Most symbols are literals and short matches, spread over many codes,
// the load of a large text file.
std::vector<uint8_t> large_text() {
    static constexpr const char* WORDS[] = {
        "the",    "of",     "and",   "a",     "to",      "in",     "is",      "you",
        "that",   "it",     "he",    "was",   "for",     "on",     "are",     "as",
        "with",   "his",    "they",  "at",    "be",      "this",   "from",    "have",
        "or",     "by",     "one",   "had",   "not",     "but",    "what",    "all",
        "were",   "when",   "we",    "there", "can",     "an",     "your",    "which",
        "their",  "said",   "if",    "do",    "will",    "each",   "about",   "how",
        "up",     "out",    "them",  "then",  "she",     "many",   "some",    "so",
        "screen", "memory", "music", "timer", "picture", "colour", "machine", "program"};
    constexpr size_t WORD_COUNT = sizeof WORDS / sizeof WORDS[0];
    std::string text;
    uint32_t noise = 2024;
    size_t line_length = 0;
    bool sentence_start = true;
    while (text.size() < 400'000) {
        noise = noise * 1103515245 + 12345;
        // The product of two draws favours the first words, as word counts in prose do.
        const size_t a = (noise >> 16) % WORD_COUNT;
        const size_t b = (noise >> 24) % WORD_COUNT;
        std::string word = WORDS[a * b / WORD_COUNT];
        if (sentence_start) word[0] = static_cast<char>(word[0] - 'a' + 'A');
        sentence_start = (noise >> 8) % 11 == 0;
        if (sentence_start) word += '.';
        if (line_length + word.size() + 1 > 72) {
            text += '\n';
            line_length = 0;
        } else if (line_length > 0) {
            text += ' ';
            ++line_length;
        }
        text += word;
        line_length += word.size();
    }
    return {text.begin(), text.end()};
}

constexpr const char* SHADED = "shaded";
constexpr const char* TEXT = "text";

const Member& member(const char* asset) {
    static std::map<std::string, Member> members;
    Member& m = members[asset];
    if (m.stream.empty()) {
        if (asset == std::string(SHADED)) {
            m.text = shaded_picture();
        } else if (asset == std::string(TEXT)) {
            m.text = large_text();
        } else {
            m.text = read_host_file(std::string(RETRACE_ASSETS_DIR) + "/" + asset);
        }
        m.stream = encode_lzhuf(m.text);
    }
    return m;
}

void decode_with_program_decoder(const Member& m, LzhufDecoder& decoder,
                                 std::vector<uint8_t>& output) {
    MemoryInput input(m.stream);
    decoder.set_input(input);
    decoder.set_output(output);
    decoder.decode_stream();
    decoder.reset_decoder();
}

void set_rates(benchmark::State& state, const Member& m) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * m.text.size()));
    state.counters["stream_bytes"] = static_cast<double>(m.stream.size());
}

// Both decoders write into a destination made once, as finale's buffers are.
void BM_LzhufDecode(benchmark::State& state, const char* asset) {
    const Member& m = member(asset);
    const auto decoder = std::make_unique<LzhufDecoder>();
    std::vector<uint8_t> output(m.text.size());
    std::vector<uint8_t> plain_output(m.text.size());
    decode_with_program_decoder(m, *decoder, output);
    PlainDecoder(m.stream).decode_stream(plain_output.data());
    // Both decoders must give the member's bytes exactly.
    if (output != m.text || plain_output != m.text) {
        state.SkipWithError("a decoder gives other bytes than the member's");
        return;
    }
    for (auto _ : state) {
        decode_with_program_decoder(m, *decoder, output);
        benchmark::DoNotOptimize(output.data());
    }
    set_rates(state, m);
}

void BM_LzhufDecodePlainBaseline(benchmark::State& state, const char* asset) {
    const Member& m = member(asset);
    std::vector<uint8_t> output(m.text.size());
    for (auto _ : state) {
        const auto decoder = std::make_unique<PlainDecoder>(m.stream);
        decoder->decode_stream(output.data());
        benchmark::DoNotOptimize(output.data());
    }
    set_rates(state, m);
}

void BM_LzhufEncode(benchmark::State& state, const char* asset) {
    const Member& m = member(asset);
    for (auto _ : state) benchmark::DoNotOptimize(encode_lzhuf(m.text));
    set_rates(state, m);
}

// The picture; the module, the shaded picture and the text, whose streams hold far more
// symbols per decoded byte.
constexpr const char* PICTURE = "finale/theend.bin";
constexpr const char* MODULE = "finale.stm";
BENCHMARK_CAPTURE(BM_LzhufDecode, picture, PICTURE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzhufDecodePlainBaseline, picture, PICTURE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzhufEncode, picture, PICTURE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzhufDecode, module, MODULE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzhufDecodePlainBaseline, module, MODULE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzhufEncode, module, MODULE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzhufDecode, shaded, SHADED)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzhufDecodePlainBaseline, shaded, SHADED)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzhufDecode, text, TEXT)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzhufDecodePlainBaseline, text, TEXT)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace retrace::lzhuf
