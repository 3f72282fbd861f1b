#include "host/window/transport_keys.h"

#include <algorithm>

namespace retrace {
namespace {

constexpr Tick SHORT_SEEK = 5 * MASTER_HZ;
constexpr Tick LONG_SEEK = 30 * MASTER_HZ;

}  // namespace

const char* const TRANSPORT_HELP =
    "window keys (never typed into the PC):\n"
    "  Ctrl+Space or Pause    pause or resume\n"
    "  Ctrl+, / Ctrl+.        one frame back / forward (pauses)\n"
    "  Ctrl+Left / Ctrl+Right 5 seconds back / forward\n"
    "  Ctrl+Down / Ctrl+Up    30 seconds back / forward\n"
    "  Ctrl+Home              back to the start\n"
    "  Ctrl+S                 save the frame on screen as PROGRAM-SECONDS.png here\n"
    "  Ctrl+I                 the inspector's panel beside the picture, or not\n"
    "  Ctrl+L                 sharp pixels or a CRT's glass\n"
    "  Alt+Enter              full screen on or off\n"
    "  the timeline under the picture shows while paused or when the mouse moves;\n"
    "  click or drag on it to seek; a run that ends while paused, or as a seek\n"
    "  reaches its end, stays on its last frame until resumed or closed\n";

const char* const TRANSPORT_HINT =
    "Ctrl+Space pause, Ctrl+,/. frame, Ctrl+Left/Right 5 s, Ctrl+Down/Up 30 s, Ctrl+Home start, "
    "Ctrl+S save frame, Ctrl+I inspector, Ctrl+L look";

std::optional<Transport> transport_for(SDL_Scancode key, Uint16 modifiers) {
    if (key == SDL_SCANCODE_PAUSE) return Transport::PAUSE;
    if (!(modifiers & KMOD_CTRL) || (modifiers & (KMOD_ALT | KMOD_GUI))) return std::nullopt;
    switch (key) {
        case SDL_SCANCODE_SPACE:
            return Transport::PAUSE;
        case SDL_SCANCODE_COMMA:
            return Transport::FRAME_BACK;
        case SDL_SCANCODE_PERIOD:
            return Transport::FRAME_FORWARD;
        case SDL_SCANCODE_LEFT:
            return Transport::BACK_5S;
        case SDL_SCANCODE_RIGHT:
            return Transport::FORWARD_5S;
        case SDL_SCANCODE_DOWN:
            return Transport::BACK_30S;
        case SDL_SCANCODE_UP:
            return Transport::FORWARD_30S;
        case SDL_SCANCODE_HOME:
            return Transport::TO_START;
        case SDL_SCANCODE_S:
            return Transport::SAVE_FRAME;
        case SDL_SCANCODE_I:
            return Transport::TOGGLE_PANEL;
        case SDL_SCANCODE_L:
            return Transport::CYCLE_LOOK;
        default:
            return std::nullopt;
    }
}

bool repeats_when_held(Transport transport) {
    return transport != Transport::PAUSE && transport != Transport::SAVE_FRAME;
}

std::optional<Tick> seek_target(Transport transport, Tick from) {
    switch (transport) {
        case Transport::BACK_5S:
            return from - std::min(from, SHORT_SEEK);
        case Transport::FORWARD_5S:
            return from + SHORT_SEEK;
        case Transport::BACK_30S:
            return from - std::min(from, LONG_SEEK);
        case Transport::FORWARD_30S:
            return from + LONG_SEEK;
        case Transport::TO_START:
            return 0;
        default:
            return std::nullopt;
    }
}

}  // namespace retrace
