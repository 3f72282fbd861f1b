#include "tools/lzhuf/lzhuf_encoder.h"

#include <array>

#include "finale/lzhuf_tree.h"
#include "tools/lzhuf/match_finder.h"

namespace retrace::lzhuf {
namespace {

// The code that carries the upper 6 bits of a position: the inverse of d_code and d_len.
struct PositionCode {
    uint8_t bits;
    uint8_t length;
};

constexpr std::array<PositionCode, 64> make_position_codes() {
    std::array<PositionCode, 64> codes{};
    for (int byte = 255; byte >= 0; --byte) {
        const uint8_t length = d_len[byte];
        codes[d_code[byte]] = {static_cast<uint8_t>(byte >> (8 - length)), length};
    }
    return codes;
}

constexpr std::array<PositionCode, 64> POSITION_CODES = make_position_codes();

class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}

    // The low `count` bits of `bits`, most significant first.
    void put(uint32_t bits, unsigned count) {
        for (unsigned i = count; i-- > 0;) {
            pending_ = static_cast<uint8_t>(pending_ << 1 | (bits >> i & 1));
            if (++pending_count_ == 8) {
                out_.push_back(pending_);
                pending_count_ = 0;
            }
        }
    }
    // Pads the last byte with zero bits.
    void flush() {
        if (pending_count_ > 0) put(0, 8 - pending_count_);
    }

  private:
    std::vector<uint8_t>& out_;
    uint8_t pending_ = 0;
    unsigned pending_count_ = 0;
};

class SymbolCoder {
  public:
    explicit SymbolCoder(BitWriter& bits) : bits_(bits) { tree_.start_huff(); }

    // The path from the root to the symbol's leaf, then the same update as the decoder's.
    void encode_char(uint16_t symbol) {
        std::array<uint8_t, T> path{};
        unsigned depth = 0;
        for (int node = tree_.prnt[symbol + T]; node != R;) {
            const int parent = tree_.prnt[node];
            path[depth++] = static_cast<uint8_t>(node - tree_.son[parent]);
            node = parent;
        }
        while (depth > 0) bits_.put(path[--depth], 1);
        tree_.update_tree(symbol);
    }

    // `position` counts back from the byte before the current one: distance - 1.
    void encode_position(uint16_t position) {
        const PositionCode& code = POSITION_CODES[position >> 6];
        bits_.put(code.bits, code.length);
        bits_.put(position & 63, 6);
    }

  private:
    BitWriter& bits_;
    LzhufTree tree_;
};

}  // namespace

std::vector<uint8_t> encode_lzhuf(std::span<const uint8_t> text, Parse parse) {
    const auto text_size = static_cast<uint32_t>(text.size());
    std::vector<uint8_t> out{static_cast<uint8_t>(text_size), static_cast<uint8_t>(text_size >> 8),
                             static_cast<uint8_t>(text_size >> 16),
                             static_cast<uint8_t>(text_size >> 24)};
    if (text.empty()) return out;
    BitWriter bits(out);
    SymbolCoder coder(bits);
    MatchFinder finder(text);
    Match next = finder.longest_match(0);
    for (size_t position = 0; position < text.size();) {
        const Match match = next;
        // A lazy parse codes a literal where the match one byte on is longer.
        const bool defer = parse == Parse::LAZY && match.length != 0 &&
                           (next = finder.longest_match(position + 1)).length > match.length;
        if (match.length == 0 || defer) {
            coder.encode_char(text[position]);
            ++position;
        } else {
            coder.encode_char(match_symbol(match.length));
            coder.encode_position(static_cast<uint16_t>(match.distance - 1));
            position += match.length;
        }
        if (!defer && position < text.size()) next = finder.longest_match(position);
    }
    bits.flush();
    return out;
}

std::vector<uint8_t> encode_lzhuf(std::span<const uint8_t> text) {
    std::vector<uint8_t> greedy = encode_lzhuf(text, Parse::GREEDY);
    std::vector<uint8_t> lazy = encode_lzhuf(text, Parse::LAZY);
    return lazy.size() < greedy.size() ? lazy : greedy;
}

}  // namespace retrace::lzhuf
