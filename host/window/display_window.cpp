#include "host/window/display_window.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "host/inspect/panel_painter.h"
#include "host/output/frame_scaler.h"
#include "host/window/picture_rect.h"
#include "host/window/renderer_choice.h"
#include "host/window/window_manager.h"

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

// The largest scale up to `scale` at which the window fits in the first display's usable area
// (the screen less the panels of a desktop).
int scale_that_fits(int scale) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return scale;
    while (scale > 1 && (BASE_WIDTH * scale > usable.w || BASE_HEIGHT * scale > usable.h)) {
        --scale;
    }
    return scale;
}

// Textures hold 32-bit pixels, the renderers' own (OpenGL's and the X server's framebuffer's):
// SDL then copies and stretches them without a conversion of its own for every pixel. `area`
// of the picture `rgb`, `width` pixels a row, goes to the same area of the texture.
void fill_texture(SDL_Texture* texture, const uint8_t* rgb, int width, const SDL_Rect& area) {
    void* pixels = nullptr;
    int pitch = 0;
    if (area.w <= 0 || SDL_LockTexture(texture, &area, &pixels, &pitch) != 0) return;
    for (int y = 0; y < area.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        const uint8_t* source = rgb + (static_cast<size_t>(area.y + y) * width + area.x) * 3;
        // A pixel's three bytes and the next one's first, read in one load, become 0x00RRGGBB
        // once the fourth byte is shifted out; the row's last pixel is read byte by byte, as
        // nothing may follow it.
        for (int x = 0; x + 1 < area.w; ++x, source += 3) {
            uint32_t bytes;
            std::memcpy(&bytes, source, sizeof bytes);
            if constexpr (std::endian::native == std::endian::little) {
                bytes = __builtin_bswap32(bytes);
            }
            row[x] = bytes >> 8;
        }
        row[area.w - 1] = (uint32_t{source[0]} << 16) | (uint32_t{source[1]} << 8) | source[2];
    }
    SDL_UnlockTexture(texture);
}

}  // namespace

DisplayWindow::DisplayWindow(const std::string& title, int scale, bool fullscreen) : title_(title) {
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
    prefer_software_rendering_without_gpu();
    scale = scale_that_fits(scale);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               BASE_WIDTH * scale, BASE_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        const std::string reason = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayUnavailable("cannot open a window (" + reason + "); run with --headless");
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) {
        keeps_drawing_ = SDL_strcmp(info.name, "software") == 0;
        opengl_ = SDL_strcmp(info.name, "opengl") == 0;
    }
    window_manager_ = has_window_manager(window_);
    if (fullscreen) set_fullscreen(true);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

DisplayWindow::~DisplayWindow() {
    gpu_glass_.reset();
    if (texture_) SDL_DestroyTexture(texture_);
    if (panel_texture_) SDL_DestroyTexture(panel_texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DisplayWindow::show_late_frames(uint64_t count) {
    if (count == late_frames_shown_) return;
    late_frames_shown_ = count;
    show_title();
}

void DisplayWindow::toggle_fullscreen() {
    set_fullscreen(!fullscreen_);
}

void DisplayWindow::set_fullscreen(bool on) {
    fullscreen_ = on;
    stale_ = true;
    if (window_manager_) {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // Without a window manager the window itself is moved over the whole display, and back.
    if (on) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        SDL_RaiseWindow(window_);
    } else {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

Rect DisplayWindow::picture_area(int width, int height) const {
    if (!room_for_panel_) return picture_rect(width, height);
    using L = PanelLayout;
    return panel_placement(width, height, L::WIDTH, L::HEIGHT, L::PICTURE_WIDTH, L::PICTURE_HEIGHT)
        .picture;
}

void DisplayWindow::make_room_for_panel(bool panel) {
    if (panel == room_for_panel_) return;
    using L = PanelLayout;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const Rect picture = picture_area(width, height);
    room_for_panel_ = panel;
    stale_ = true;
    if (fullscreen_) return;
    if (!panel) {
        SDL_SetWindowSize(window_, picture.width, picture.height);
        return;
    }
    width = picture.width * L::WIDTH / L::PICTURE_WIDTH;
    height = picture.height * L::HEIGHT / L::PICTURE_HEIGHT;
    // As large as the display's usable area allows, in the panel's shape.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) != 0) {
        SDL_SetWindowSize(window_, width, height);
        return;
    }
    if (width > usable.w || height > usable.h) {
        const Rect fits = panel_placement(usable.w, usable.h, L::WIDTH, L::HEIGHT, 1, 1).panel;
        width = fits.width;
        height = fits.height;
    }
    // Grown from its top-left corner, the window is moved back onto the display where it would
    // reach past its edge.
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    x = std::max(usable.x, std::min(x, usable.x + usable.w - width));
    y = std::max(usable.y, std::min(y, usable.y + usable.h - height));
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, x, y);
}

void DisplayWindow::set_look(Look look) {
    if (look == look_) return;
    look_ = look;
    stale_ = true;
}

bool DisplayWindow::open_gpu_glass() {
    if (gpu_glass_ || !opengl_ || gpu_glass_failed_) return gpu_glass_ != nullptr;
    std::string reason;
    gpu_glass_ = GlCrtLook::open(window_, reason);
    if (!gpu_glass_) {
        gpu_glass_failed_ = true;
        std::fprintf(stderr, "window: %s; the CRT look is drawn on the CPU\n", reason.c_str());
    }
    return gpu_glass_ != nullptr;
}

bool DisplayWindow::upload(const Frame& frame, const Rect& target) {
    // Where the window has fewer pixels than the frame, the frame is averaged down to the
    // window's size here and shown one texel a pixel, as is the glass, drawn at the window's
    // size; otherwise the renderer stretches the frame.
    const bool shrunk = target.width < frame.width || target.height < frame.height;
    const bool own_size = shrunk || look_ == Look::CRT;
    const int texture_width = own_size ? target.width : frame.width;
    const int texture_height = own_size ? target.height : frame.height;
    if (!texture_ || texture_width != texture_width_ || texture_height != texture_height_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     texture_width, texture_height);
        if (!texture_) return false;
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        texture_width_ = texture_width;
        texture_height_ = texture_height;
    }
    if (look_ == Look::CRT) {
        crt_.render(frame, texture_width, texture_height, drawn_);
    } else if (shrunk) {
        scale_frame(frame, texture_width, texture_height, drawn_);
    }
    fill_texture(texture_, own_size ? drawn_.data() : frame.rgb.data(), texture_width,
                 {0, 0, texture_width, texture_height});
    return true;
}

bool DisplayWindow::upload_panel(const PanelPicture& panel) {
    const Frame& picture = panel.picture;
    int width = 0, height = 0;
    if (panel_texture_) SDL_QueryTexture(panel_texture_, nullptr, nullptr, &width, &height);
    if (!panel_texture_ || width != picture.width || height != picture.height) {
        if (panel_texture_) SDL_DestroyTexture(panel_texture_);
        uploaded_panel_.reset();
        panel_texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                              picture.width, picture.height);
        if (!panel_texture_) return false;
    }
    if (uploaded_panel_ == panel.version) return true;
    // Most of the panel stays the same from one version to the next: only what changed goes up.
    if (uploaded_panel_ && *uploaded_panel_ + 1 == panel.version) {
        for (const Rect& area : panel.changed) {
            fill_texture(panel_texture_, picture.rgb.data(), picture.width,
                         {area.x, area.y, area.width, area.height});
        }
    } else {
        fill_texture(panel_texture_, picture.rgb.data(), picture.width,
                     {0, 0, picture.width, picture.height});
    }
    uploaded_panel_ = panel.version;
    return true;
}

void DisplayWindow::present(const Frame& frame, const TimelineView* timeline,
                            const PanelPicture* panel) {
    if (frame.width <= 0 || frame.height <= 0) return;
    // The texture holds the frame on screen until the window changes.
    const bool same_picture = !stale_ && frame.width == shown_.width &&
                              frame.height == shown_.height && frame.rgb == shown_.rgb;
    const bool same_timeline = timeline ? shown_timeline_ == *timeline : !shown_timeline_;
    const std::optional<uint64_t> panel_shown =
        panel ? std::optional(panel->version) : std::nullopt;
    if (same_picture && same_timeline && panel_shown == shown_panel_) return;

    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
    const Rect target = picture_area(output_width, output_height);
    if (target.width <= 0 || target.height <= 0) return;
    using L = PanelLayout;
    const Rect place = panel_placement(output_width, output_height, L::WIDTH, L::HEIGHT,
                                       L::PICTURE_WIDTH, L::PICTURE_HEIGHT)
                           .panel;
    const bool with_panel = panel && room_for_panel_ && upload_panel(*panel);
    const bool glass_on_gpu = look_ == Look::CRT && open_gpu_glass();
    if (!glass_on_gpu && !same_picture && !upload(frame, target)) return;
    const bool covers = with_panel && place.width == output_width && place.height == output_height;
    if (!covers) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    const SDL_Rect destination{target.x, target.y, target.width, target.height};
    // Where the window keeps what was drawn from one present to the next (SDL's software
    // renderer draws into the window's own pixels), a panel at its own size over the last one
    // needs only what changed in it drawn and handed to the display, and the picture only if
    // it changed: the panel's clock changes at every frame, most programs' pictures do not.
    const bool whole_size = with_panel && place.width == panel->picture.width;
    std::optional<std::vector<SDL_Rect>> updated;
    bool picture_kept = false;
    if (keeps_drawing_ && covers && whole_size && !stale_ && shown_panel_ &&
        *shown_panel_ + 1 >= panel->version) {
        picture_kept = same_picture && same_timeline && !glass_on_gpu;
        updated.emplace();
        if (!picture_kept) updated->push_back(destination);
        if (*shown_panel_ != panel->version) {
            for (const Rect& area : panel->changed) {
                updated->push_back({area.x, area.y, area.width, area.height});
                SDL_RenderCopy(renderer_, panel_texture_, &updated->back(), &updated->back());
            }
        }
    } else if (with_panel) {
        // Text stays sharp at whole sizes; shown smaller, the panel is averaged.
        SDL_SetTextureScaleMode(panel_texture_,
                                whole_size ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        const SDL_Rect panel_destination{place.x, place.y, place.width, place.height};
        SDL_RenderCopy(renderer_, panel_texture_, nullptr, &panel_destination);
    }
    if (glass_on_gpu) {
        SDL_RenderFlush(renderer_);  // the panel goes under the picture
        gpu_glass_->draw(frame, target, output_height);
    } else if (!picture_kept) {
        SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
    }
    if (timeline && !picture_kept) draw_timeline(renderer_, timeline_rect(target), *timeline);
    if (updated) {
        SDL_RenderFlush(renderer_);
        if (!updated->empty()) {
            SDL_UpdateWindowSurfaceRects(window_, updated->data(),
                                         static_cast<int>(updated->size()));
        }
    } else {
        SDL_RenderPresent(renderer_);
    }
    shown_timeline_ = timeline ? std::optional(*timeline) : std::nullopt;
    shown_ = frame;
    shown_panel_ = panel_shown;
    stale_ = false;
}

Rect DisplayWindow::timeline_area() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return timeline_rect(picture_area(width, height));
}

void DisplayWindow::show_title() {
    const std::string late =
        late_frames_shown_ ? " (" + std::to_string(late_frames_shown_) + " late frames)" : "";
    SDL_SetWindowTitle(window_, (title_ + late).c_str());
}

void DisplayWindow::set_title(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    show_title();
}

void DisplayWindow::handle(const SDL_Event& event) {
    if (event.type == SDL_RENDER_DEVICE_RESET) {
        if (texture_) SDL_DestroyTexture(texture_);
        if (panel_texture_) SDL_DestroyTexture(panel_texture_);
        texture_ = panel_texture_ = nullptr;
        uploaded_panel_.reset();
    }
    if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
        event.type == SDL_RENDER_DEVICE_RESET) {
        stale_ = true;
    }
}

}  // namespace retrace
