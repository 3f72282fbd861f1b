// The song source: one directive per line; a word starting with '#' starts a comment.
//
//   title Retrace greetings             the module's name (at most 20 characters)
//   instrument NAME KIND key=value ...  instruments 1, 2, ... in the order written; the keys
//                                       volume (default volume), cycle (points per period of C,
//                                       default 32) and note (hit note) apply to every kind
//   define NAME ROWS ...                a row sequence that "$NAME" stands for later
//   pattern NAME                        starts a pattern; the channel lines below fill it
//   1 ROWS ...                          appends rows to channel 1 (2, 3, 4 likewise); every
//                                       channel that is written holds exactly 64 rows
//   order NAME NAME ...                 the order list (may be continued on more order lines)
//
// In a row sequence: "@NAME" chooses the channel's instrument for note heads, "( ... )*N"
// repeats a group, "TOKEN*N" repeats one row, "|" is a bar line for the eye; every other word is
// one row (see cell_token.h).
#pragma once

#include <string_view>

#include "tools/songgen/song.h"

namespace retrace::songgen {

// Throws SongError with the line number when the source is not a valid song.
Song parse_song(std::string_view source);

}  // namespace retrace::songgen
