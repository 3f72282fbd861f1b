#include "finale/lzhuf_tree.h"

#include <algorithm>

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
    freq[T] = 0xFFFF;
    prnt[R] = 0;
}

void LzhufTree::reconstruct_tree() {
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

int LzhufTree::last_below(int from, uint16_t f) const {
    // Most runs of equal frequencies are short: a few steps one at a time, then halving.
    constexpr int SHORT_RUN = 8;
    const int short_end = std::min(from + SHORT_RUN, static_cast<int>(T));
    for (int l = from; l < short_end; ++l) {
        if (f <= freq[l + 1]) return l;
    }
    return static_cast<int>(std::lower_bound(freq.begin() + short_end, freq.end(), f) -
                            freq.begin()) -
           1;
}

void LzhufTree::update_tree(uint16_t symbol) {
    if (freq[R] == MAX_FREQ) reconstruct_tree();
    int node = prnt[symbol + T];
    do {
        const uint16_t f = ++freq[node];
        if (f > freq[node + 1]) {
            // The last node whose frequency is below f. The frequencies above `node` are in
            // order, so a search that halves finds the node that stepping up one at a time
            // would; the benchmark's step-by-step decoder checks that both give the same bytes.
            const int l = last_below(node + 1, f);
            freq[node] = freq[l];
            freq[l] = f;
            const int i = son[node];
            prnt[i] = static_cast<int16_t>(l);
            if (i < T) prnt[i + 1] = static_cast<int16_t>(l);
            const int j = son[l];
            son[l] = static_cast<int16_t>(i);
            prnt[j] = static_cast<int16_t>(node);
            if (j < T) prnt[j + 1] = static_cast<int16_t>(node);
            son[node] = static_cast<int16_t>(j);
            node = l;
        }
        node = prnt[node];
    } while (node != 0);
}

}  // namespace retrace::lzhuf
