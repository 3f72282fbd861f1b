// One line on the terminal, rewritten in place while the music plays: the song's title, the
// row that sounds and the time played.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "player/stmplay/row_watch.h"

namespace retrace {

class StatusLine {
  public:
    StatusLine(std::FILE* terminal, std::string title)
        : terminal_(terminal), title_(std::move(title)) {}

    // Rewrites the line when its text changes: at a new row, or a new tenth of a second.
    void show(const std::optional<DecodedRow>& row, Tick elapsed);
    // Moves past the line, so that the shell's prompt starts on a line of its own.
    void end();

  private:
    std::FILE* terminal_;
    std::string title_;
    std::string shown_;
};

// "Retrace greetings     order   3  pattern  12  row 45    1:07.5": the title in the 20
// characters that the module gives it, the other fields at fixed widths, so that each text
// covers the one before.
std::string status_text(const std::string& title, const DecodedRow& row, Tick elapsed);

// The status text shortened to fewer than `columns` characters, so that the terminal never
// wraps it (a wrapped line is not rewritten in place but repeated): the title gives way
// first, then the fields from the right. Columns of 0 (unknown) leave it whole.
std::string fit_status_text(const std::string& text, size_t columns);

}  // namespace retrace
