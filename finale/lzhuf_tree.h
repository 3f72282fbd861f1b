// The adaptive Huffman tree of the LZHUF code for literals and match lengths. Decoder and
// encoder keep one each and update it identically after every symbol, so both always agree on
// the code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "finale/lzhuf_parameters.h"

namespace retrace::lzhuf {

struct LzhufTree {
    // Entries a scan of eight counts at a time may read past the sentinel.
    static constexpr size_t SCAN_PAST = 7;
    // Node frequencies, never decreasing from node 0 to the root; freq[T] is a sentinel of 0,
    // which the root's count always passes, so that a climb needs no test of its own to stop
    // there.
    std::array<uint16_t, T + 1 + SCAN_PAST> freq{};
    // An internal node's first child (the second is the next index), or symbol + T for a leaf.
    std::array<int16_t, T> son{};
    // The parent of each node; prnt[T + s] is the node of the leaf for symbol s.
    std::array<int16_t, T + N_CHAR> prnt{};
    // reconstruct_tree calls so far, over all streams: work that a loading machine charges.
    uint32_t rebuilds = 0;

    // The initial tree: every symbol once, paired from symbol 0 upwards.
    void start_huff();
    // Halves every leaf frequency and builds the internal nodes afresh.
    void reconstruct_tree();
    // Counts one more `symbol` and moves its nodes to keep the frequencies in order.
    void update_tree(uint16_t symbol);
    // The same update for a symbol whose leaf the decoder has just reached through `path`: the
    // root, then the nodes below it, the leaf last. Inline, as the decoder runs it for every
    // symbol.
    void update_tree_along(std::span<const int16_t> path, uint16_t symbol) {
        // A rebuild moves every node: the path no longer leads to the leaf.
        if (freq[R] == MAX_FREQ) [[unlikely]] {
            update_tree(symbol);
            return;
        }
        // Until the first swap every node's parent is the one above it on the path, known
        // without waiting for prnt; after a swap the climb goes on through prnt. The root,
        // first on the path, passes the sentinel's count and so ends the climb as a swap would.
        const int16_t* level = path.data() + path.size();
        for (;;) {
            uint16_t* const count = &freq[*--level];
            if (++count[0] > count[1]) break;
        }
        if (*level != R) swap_and_climb(*level);
    }

  private:
    // The last node from `from` on whose frequency is below f, given freq[from] < f: where
    // update_tree swaps to.
    int last_below(int from, uint16_t f) const;
    // Swaps `node`, whose count has just passed the next node's, and climbs on from its parent.
    void swap_and_climb(int node);
    // Adds 1 to `node` and each node above it, swapping nodes to keep the order.
    void climb_from(int node);
    // Swaps `node`, whose frequency has just become f, with the last node below f; returns
    // where its contents went.
    int swap_up(int node, uint16_t f);
};

}  // namespace retrace::lzhuf
