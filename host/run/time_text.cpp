#include "host/run/time_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace retrace {
namespace {

// A billion seconds (about 32 years) keeps every tick count far from overflow.
constexpr double MAX_SECONDS = 1e9;

bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::optional<Tick> parse_seconds(std::string_view text) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (!std::all_of(whole.begin(), whole.end(), is_digit) ||
        !std::all_of(fraction.begin(), fraction.end(), is_digit)) {
        return std::nullopt;
    }
    // Digits with at most one point read the same in every locale; strtod, since the web
    // build's C++ library has no floating-point from_chars.
    const double seconds = std::strtod(std::string(text).c_str(), nullptr);
    if (seconds > MAX_SECONDS) return std::nullopt;
    return seconds_to_ticks(seconds);
}

std::string format_seconds(Tick ticks) {
    // A tick is 70 ns, so nine decimals always suffice; fewer usually do.
    std::array<char, 40> text{};
    for (int decimals = 0;; ++decimals) {
        std::snprintf(text.data(), text.size(), "%.*f", decimals, ticks_to_seconds(ticks));
        if (decimals >= 9 || parse_seconds(text.data()) == ticks) return text.data();
    }
}

std::string frame_file_name(std::string_view command, Tick retrace) {
    const double seconds = std::ceil(ticks_to_seconds(retrace) * 1000) / 1000;
    std::array<char, 32> time{};
    std::snprintf(time.data(), time.size(), "%.3f", seconds);
    return std::string(command) + "-" + time.data() + ".png";
}

}  // namespace retrace
