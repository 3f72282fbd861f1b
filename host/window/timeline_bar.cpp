#include "host/window/timeline_bar.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "host/look/pc_font_text.h"

namespace retrace {
namespace {

constexpr int LABEL_GAP = 8;  // pixels between labels, at scale 1

SDL_Rect to_sdl(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

int column_of(const Rect& bar, Tick when, Tick length) {
    if (length == 0) return bar.x;
    const double fraction = std::min(1.0, static_cast<double>(when) / static_cast<double>(length));
    return bar.x + static_cast<int>(fraction * (bar.width - 1));
}

int text_width(const TimelineLabel& label) {
    return static_cast<int>(label.text.size()) * PC_GLYPH_WIDTH * label.scale;
}

void draw_label(SDL_Renderer* renderer, const TimelineLabel& label) {
    const int height = PC_GLYPH_HEIGHT * label.scale;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 170);
    const SDL_Rect back{label.x - 2, label.y - 1, text_width(label) + 4, height + 2};
    SDL_RenderFillRect(renderer, &back);
    std::vector<SDL_Rect> pixels;
    plot_pc_text(0, 0, label.text, [&](int x, int y) {
        pixels.push_back(
            {label.x + x * label.scale, label.y + y * label.scale, label.scale, label.scale});
    });
    SDL_SetRenderDrawColor(renderer, 235, 235, 235, 255);
    SDL_RenderFillRects(renderer, pixels.data(), static_cast<int>(pixels.size()));
}

}  // namespace

Rect timeline_rect(const Rect& area) {
    const int thickness = std::max(6, area.height / 40);
    const int margin = std::max(4, area.width / 40);
    return {area.x + margin, area.y + area.height - thickness - std::max(4, area.height / 50),
            std::max(1, area.width - 2 * margin), thickness};
}

std::vector<TimelineLabel> timeline_labels(const Rect& bar, const TimelineView& view) {
    // The font doubles from a picture about 1000 lines tall (the bar is a 40th of it).
    const int scale = std::max(1, bar.height / 25 + 1);
    const int y = bar.y - bar.height / 2 - 3 - PC_GLYPH_HEIGHT * scale;
    std::array<char, 48> time{};
    std::snprintf(time.data(), time.size(), "%.1f / %.1f s%s", ticks_to_seconds(view.now),
                  ticks_to_seconds(view.length), view.length_known ? "" : "+");
    TimelineLabel clock{0, y, scale, time.data()};
    clock.x = bar.x + bar.width - text_width(clock);

    std::vector<TimelineLabel> labels;
    int free_from = bar.x;
    for (const TimelineMark& program : view.programs) {
        // A name may move right a little to clear the one before; further, it is left out.
        const int start = column_of(bar, program.when, view.length);
        TimelineLabel name{std::max(free_from, start), y, scale, program.name};
        if (name.x > start + LABEL_GAP * scale) continue;
        const int end = name.x + text_width(name) + LABEL_GAP * scale;
        if (end > clock.x) continue;
        free_from = end;
        labels.push_back(std::move(name));
    }
    labels.push_back(std::move(clock));
    return labels;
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
    for (const TimelineMark& program : view.programs) {
        if (program.when == 0) continue;
        const SDL_Rect line{column_of(bar, program.when, view.length) - 1, bar.y - bar.height / 2,
                            2, bar.height * 2};
        SDL_RenderFillRect(renderer, &line);
    }
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    const SDL_Rect knob{now - 2, bar.y - bar.height / 3, 4, bar.height + 2 * (bar.height / 3)};
    SDL_RenderFillRect(renderer, &knob);
    for (const TimelineLabel& label : timeline_labels(bar, view)) draw_label(renderer, label);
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
