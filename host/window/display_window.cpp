#include "host/window/display_window.h"

#include "host/window/picture_rect.h"

namespace retrace {
namespace {

constexpr int BASE_WIDTH = 320, BASE_HEIGHT = 240;

// SDL falls back to a driver that draws nowhere when there is no display; that counts as no
// display unless the user chose it by name (SDL_VIDEODRIVER), as tests do.
bool draws_nowhere_unasked(const char* driver) {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || (chosen && SDL_strcasecmp(chosen, driver) == 0)) return false;
    return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
           SDL_strcmp(driver, "evdev") == 0;
}

}  // namespace

DisplayWindow::DisplayWindow(const std::string& title, int scale, bool fullscreen) {
    // Without a desktop session, SDL's probing only prints the complaints of the libraries it
    // tries: say it once, plainly.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") &&
        !SDL_getenv("WAYLAND_DISPLAY")) {
        throw DisplayUnavailable(
            "cannot open a window (no DISPLAY or WAYLAND_DISPLAY); run with --headless");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw DisplayUnavailable(std::string("cannot open a window (") + SDL_GetError() +
                                 "); run with --headless");
    }
    if (draws_nowhere_unasked(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayUnavailable("cannot open a window (no display found); run with --headless");
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               BASE_WIDTH * scale, BASE_HEIGHT * scale, flags);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        const std::string reason = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayUnavailable("cannot open a window (" + reason + "); run with --headless");
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

DisplayWindow::~DisplayWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DisplayWindow::toggle_fullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DisplayWindow::present(const Frame& frame, const TimelineView* timeline) {
    if (frame.width <= 0 || frame.height <= 0) return;
    const bool same_size = frame.width == shown_.width && frame.height == shown_.height;
    const bool same_timeline = timeline ? shown_timeline_ == *timeline : !shown_timeline_;
    if (!stale_ && same_size && same_timeline && frame.rgb == shown_.rgb) return;
    if (!same_size || !texture_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width, frame.height);
        if (!texture_) return;
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
    SDL_UpdateTexture(texture_, nullptr, frame.rgb.data(), frame.width * 3);

    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
    const Rect target = picture_rect(output_width, output_height);
    const SDL_Rect destination{target.x, target.y, target.width, target.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
    if (timeline) draw_timeline(renderer_, timeline_rect(output_width, output_height), *timeline);
    SDL_RenderPresent(renderer_);
    shown_timeline_ = timeline ? std::optional(*timeline) : std::nullopt;
    shown_ = frame;
    stale_ = false;
}

Rect DisplayWindow::timeline_area() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return timeline_rect(width, height);
}

void DisplayWindow::set_title(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
}

void DisplayWindow::handle(const SDL_Event& event) {
    if (event.type == SDL_RENDER_DEVICE_RESET && texture_) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
        event.type == SDL_RENDER_DEVICE_RESET) {
        stale_ = true;
    }
}

}  // namespace retrace
