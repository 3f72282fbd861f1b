// A window that shows frames as a 4:3 monitor would. The frame goes up as a texture of its own
// size and the renderer stretches it with sharp pixels to the largest 4:3 rectangle (where the
// size is not a whole multiple, rows and columns differ by one window pixel). A frame with more
// pixels than that rectangle (text mode's 720 columns in 640) is first averaged down to it, so
// that no column of a character is dropped. A frame equal to
// the one on screen is neither uploaded nor presented: most of a window run's cost is in
// presenting, and many frames repeat. Usable by anything that has Frames to show.
//
// The frame may be drawn through a CRT's glass instead, at the window's own size: by a shader
// where SDL's renderer is OpenGL's, otherwise on the CPU (host/look). The inspector's panel
// picture may fill the window, the frame drawn over its picture's corner: the window grows to
// hold the panel and the frame keeps its size. Where SDL's software renderer draws into the
// window's own pixels, only what changed in the panel is drawn and handed to the display.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/look/crt_look.h"
#include "host/look/look.h"
#include "host/window/gl_crt_look.h"
#include "host/window/picture_rect.h"
#include "host/window/timeline_bar.h"
#include "platform/vga/vga.h"

namespace retrace {

// There is no display to open a window on.
struct DisplayUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The inspector's panel picture to show, and the areas of it that changed since its version
// before this one.
struct PanelPicture {
    const Frame& picture;
    uint64_t version;
    std::span<const Rect> changed;
};

class DisplayWindow {
  public:
    // The window starts at scale times 320x240, or at the largest whole multiple that fits in
    // the display's usable area (the screen less its panels) when that is smaller. Throws
    // DisplayUnavailable.
    DisplayWindow(const std::string& title, int scale, bool fullscreen);
    ~DisplayWindow();
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    // Shows the frame, with the timeline over its bottom edge when given and in the corner of
    // the panel's picture (PanelLayout's) when there is one, unless all are the ones on screen
    // and the window has not changed since. A panel is the one on screen when its version is.
    void present(const Frame& frame, const TimelineView* timeline = nullptr,
                 const PanelPicture* panel = nullptr);
    // The frame on screen.
    const Frame& shown() const { return shown_; }
    // Where the timeline lies, in the coordinates of mouse events.
    Rect timeline_area() const;
    void set_title(const std::string& title);
    // Takes note of window and renderer events: after a resize, an exposure or a lost
    // renderer, the next frame is drawn anew.
    void handle(const SDL_Event& event);
    // Alt+Enter: full screen and back to the window as it was.
    void toggle_fullscreen();
    // The title gains the count of late frames once there is one.
    void show_late_frames(uint64_t count);
    // Makes room for the inspector's panel beside and below the picture, the picture keeping
    // its size (as far as the display allows), or gives the room back. Full screen, the
    // picture shrinks to make room instead.
    void make_room_for_panel(bool panel);
    void set_look(Look look);
    Look look() const { return look_; }

  private:
    void set_fullscreen(bool on);
    // Where the frame goes in a window (or renderer output) of that size.
    Rect picture_area(int width, int height) const;
    // Uploads the frame as the texture for `target`, through the look.
    bool upload(const Frame& frame, const Rect& target);
    bool upload_panel(const PanelPicture& panel);
    // Whether the CRT look is drawn by the GPU: with SDL's OpenGL renderer, once its shader
    // compiles and links (if not, it says why once and the CPU draws the look).
    bool open_gpu_glass();
    // The title and, once there is one, the count of late frames.
    void show_title();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;  // the frame, one texel a pixel, or as drawn at its size
    int texture_width_ = 0;
    int texture_height_ = 0;
    std::vector<uint8_t> drawn_;  // the frame averaged down, or through the glass, at its size
    Frame shown_;                 // the frame on screen
    SDL_Texture* panel_texture_ = nullptr;
    std::optional<uint64_t> shown_panel_;     // the version of the panel on screen
    std::optional<uint64_t> uploaded_panel_;  // the version of the panel in its texture
    bool room_for_panel_ = false;
    Look look_ = Look::SHARP;
    CrtLook crt_;
    std::string title_;
    uint64_t late_frames_shown_ = 0;
    std::optional<TimelineView> shown_timeline_;
    bool stale_ = true;
    bool keeps_drawing_ = false;  // SDL's software renderer: the window keeps what it shows
    bool opengl_ = false;         // SDL's OpenGL renderer: the glass is drawn by a shader
    std::unique_ptr<GlCrtLook> gpu_glass_;
    bool gpu_glass_failed_ = false;
    bool window_manager_ = true;
    bool fullscreen_ = false;
    SDL_Rect windowed_{};  // where the window was before it covered the display
};

}  // namespace retrace
