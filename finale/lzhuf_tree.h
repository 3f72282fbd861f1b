// The adaptive Huffman tree of the LZHUF code for literals and match lengths. Decoder and
// encoder keep one each and update it identically after every symbol, so both always agree on
// the code.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "finale/lzhuf_parameters.h"

namespace retrace::lzhuf {

struct LzhufTree {
    // Node frequencies, never decreasing from node 0 to the root; freq[T] is a sentinel of 0,
    // which the root's count always passes, so that a climb needs no test of its own to stop
    // there.
    std::array<uint16_t, T + 1> freq{};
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
    // root, then the nodes below it, the leaf last.
    void update_tree_along(std::span<const int16_t> path, uint16_t symbol);

  private:
    // The last node from `from` on whose frequency is below f, given freq[from] < f: where
    // update_tree swaps to.
    int last_below(int from, uint16_t f) const;
    // Adds 1 to `node` and each node above it, swapping nodes to keep the order.
    void climb_from(int node);
    // Swaps `node`, whose frequency has just become f, with the last node below f; returns
    // where its contents went.
    int swap_up(int node, uint16_t f);
};

}  // namespace retrace::lzhuf
