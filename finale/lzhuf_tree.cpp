#include "finale/lzhuf_tree.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace retrace::lzhuf {

void LzhufTree::start_huff() {
    for (int i = 0; i < N_CHAR; ++i) {
        freq[i] = 1;
        son[i] = static_cast<int16_t>(i + T);
        prnt[i + T] = static_cast<int16_t>(i);
    }
    for (int i = 0, j = N_CHAR; j <= R; i += 2, ++j) {
        freq[j] = static_cast<uint16_t>(freq[i] + freq[i + 1]);
        son[j] = static_cast<int16_t>(i);
        prnt[i] = prnt[i + 1] = static_cast<int16_t>(j);
    }
    freq[T] = 0;
    prnt[R] = 0;
}

void LzhufTree::reconstruct_tree() {
    ++rebuilds;
    // The leaves, in their old order, to indices 0 to N_CHAR - 1, each frequency halved.
    for (int i = 0, j = 0; i < T; ++i) {
        if (son[i] >= T) {
            freq[j] = static_cast<uint16_t>((freq[i] + 1) / 2);
            son[j] = son[i];
            ++j;
        }
    }
    // Each new internal node goes after every node of the same frequency.
    for (int i = 0, j = N_CHAR; j < T; i += 2, ++j) {
        const uint16_t f = static_cast<uint16_t>(freq[i] + freq[i + 1]);
        int k = j - 1;
        while (f < freq[k]) --k;
        ++k;
        std::copy_backward(freq.begin() + k, freq.begin() + j, freq.begin() + j + 1);
        std::copy_backward(son.begin() + k, son.begin() + j, son.begin() + j + 1);
        freq[k] = f;
        son[k] = static_cast<int16_t>(i);
    }
    for (int i = 0; i < T; ++i) {
        const int k = son[i];
        if (k >= T) {
            prnt[k] = static_cast<int16_t>(i);
        } else {
            prnt[k] = prnt[k + 1] = static_cast<int16_t>(i);
        }
    }
}

[[gnu::always_inline]] inline int LzhufTree::last_below(int from, uint16_t f) const {
    // The frequencies from `from` on are in order: the first one of at least f ends the run
    // of those below it. Eight at a time where the processor compares eight at once.
    // The root stops the scan: its count is at least f.
    int k = from;
#if defined(__SSE2__)
    const __m128i limit = _mm_set1_epi16(static_cast<int16_t>(f));
    for (;; k += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&freq[k]));
        // f - freq saturates to 0 where freq is at least f.
        const __m128i at_least = _mm_cmpeq_epi16(_mm_subs_epu16(limit, eight), _mm_setzero_si128());
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(at_least));
        if (found != 0) return k + std::countr_zero(found) / 2 - 1;
    }
#else
    while (freq[k] < f) ++k;
    return k - 1;
#endif
}

[[gnu::always_inline]] inline int LzhufTree::swap_up(int node, uint16_t f) {
    const int l = last_below(node + 1, f);
    freq[node] = freq[l];
    freq[l] = f;
    // A leaf's symbol has one prnt entry, an internal node's first child two: for a leaf the
    // second write repeats the first, which spares a branch that is hard to predict.
    const int i = son[node];
    prnt[i] = static_cast<int16_t>(l);
    prnt[i < T ? i + 1 : i] = static_cast<int16_t>(l);
    const int j = son[l];
    son[l] = static_cast<int16_t>(i);
    prnt[j] = static_cast<int16_t>(node);
    prnt[j < T ? j + 1 : j] = static_cast<int16_t>(node);
    son[node] = static_cast<int16_t>(j);
    return l;
}

void LzhufTree::update_tree(uint16_t symbol) {
    if (freq[R] == MAX_FREQ) reconstruct_tree();
    climb_from(prnt[symbol + T]);
}

void LzhufTree::swap_and_climb(int node) {
    climb_from(prnt[swap_up(node, freq[node])]);
}

void LzhufTree::climb_from(int from) {
    ptrdiff_t node = from;
    for (;;) {
        uint16_t* const count = &freq[node];
        if (++count[0] > count[1]) [[unlikely]] {
            if (node == R) return;  // the sentinel's count is below every other
            node = swap_up(static_cast<int>(node), count[0]);
        }
        node = prnt[node];
    }
}

}  // namespace retrace::lzhuf
