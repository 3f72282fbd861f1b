#include "host/window/timeline_bar.h"

#include <algorithm>

namespace retrace {
namespace {

SDL_Rect to_sdl(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

int column_of(const Rect& bar, Tick when, Tick length) {
    if (length == 0) return bar.x;
    const double fraction = std::min(1.0, static_cast<double>(when) / static_cast<double>(length));
    return bar.x + static_cast<int>(fraction * (bar.width - 1));
}

}  // namespace

Rect timeline_rect(int width, int height) {
    const int thickness = std::max(6, height / 40);
    const int margin = std::max(4, width / 40);
    return {margin, height - thickness - std::max(4, height / 50), std::max(1, width - 2 * margin),
            thickness};
}

void draw_timeline(SDL_Renderer* renderer, const Rect& bar, const TimelineView& view) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 32, 32, 32, 200);
    const SDL_Rect whole = to_sdl(bar);
    SDL_RenderFillRect(renderer, &whole);
    const int now = column_of(bar, view.now, view.length);
    SDL_SetRenderDrawColor(renderer, 170, 170, 190, 230);
    const SDL_Rect played{bar.x, bar.y, now - bar.x, bar.height};
    SDL_RenderFillRect(renderer, &played);
    SDL_SetRenderDrawColor(renderer, 250, 200, 60, 255);
    for (Tick mark : view.marks) {
        const SDL_Rect line{column_of(bar, mark, view.length) - 1, bar.y - bar.height / 2, 2,
                            bar.height * 2};
        SDL_RenderFillRect(renderer, &line);
    }
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    const SDL_Rect knob{now - 2, bar.y - bar.height / 3, 4, bar.height + 2 * (bar.height / 3)};
    SDL_RenderFillRect(renderer, &knob);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

Tick timeline_time_at(const Rect& bar, int x, Tick length) {
    const double fraction =
        std::clamp(static_cast<double>(x - bar.x) / std::max(1, bar.width - 1), 0.0, 1.0);
    return static_cast<Tick>(fraction * static_cast<double>(length) + 0.5);
}

bool on_timeline(const Rect& bar, int x, int y) {
    const int slack = bar.height;
    return x >= bar.x - slack && x < bar.x + bar.width + slack && y >= bar.y - slack &&
           y < bar.y + bar.height + slack;
}

}  // namespace retrace
