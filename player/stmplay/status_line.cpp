#include "player/stmplay/status_line.h"

#include <sys/ioctl.h>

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

std::string fit_status_text(const std::string& text, size_t columns) {
    if (columns == 0 || text.size() < columns) return text;
    constexpr size_t TITLE_FIELD = 22;  // the title's 20 characters and the gap after them
    const size_t room = columns - 1;
    const std::string fields = text.substr(std::min(TITLE_FIELD, text.size()));
    if (fields.size() + 2 >= room) return fields.substr(0, room);
    return text.substr(0, room - fields.size() - 2) + "  " + fields;
}

void StatusLine::show(const std::optional<DecodedRow>& row, Tick elapsed) {
    if (!row) return;
    // Asked every time, so that the line follows a terminal that is resized.
    winsize size{};
    const size_t columns = ::ioctl(::fileno(terminal_), TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
    std::string text = fit_status_text(status_text(title_, *row, elapsed), columns);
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
