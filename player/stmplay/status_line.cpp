#include "player/stmplay/status_line.h"

#include <array>

namespace retrace {

std::string status_text(const std::string& title, const DecodedRow& row, Tick elapsed) {
    const uint64_t tenths = elapsed * 10 / MASTER_HZ;
    std::array<char, 96> text{};
    std::snprintf(text.data(), text.size(),
                  "%-20.20s  order %3u  pattern %3u  row %2u  %3llu:%02u.%u", title.c_str(),
                  row.order_position, row.pattern, row.row,
                  static_cast<unsigned long long>(tenths / 600),
                  static_cast<unsigned>(tenths / 10 % 60), static_cast<unsigned>(tenths % 10));
    return text.data();
}

void StatusLine::show(const std::optional<DecodedRow>& row, Tick elapsed) {
    if (!row) return;
    std::string text = status_text(title_, *row, elapsed);
    if (text == shown_) return;
    std::fprintf(terminal_, "\r%s", text.c_str());
    std::fflush(terminal_);
    shown_ = std::move(text);
}

void StatusLine::end() {
    if (shown_.empty()) return;
    std::fputc('\n', terminal_);
    std::fflush(terminal_);
    shown_.clear();
}

}  // namespace retrace
