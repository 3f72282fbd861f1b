// The scroll text block, built from its readable source:
//
//   ; a note (skipped, as are blank lines)
//   WELCOME TO ...              every other line is text; lines are joined with one space
//
// The block is the leading spaces, the text, spaces up to the fixed length, then the end marker.
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace retrace::greetingsgen {

class ScrollTextError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws ScrollTextError for a character outside printable ASCII (naming its line and column)
// or a text that does not fit the block.
std::vector<uint8_t> scroll_text_block(std::istream& source);

}  // namespace retrace::greetingsgen
