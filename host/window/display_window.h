// A window that shows frames as a 4:3 monitor would. The frame goes up as a texture of its own
// size and the renderer stretches it with sharp pixels to the largest 4:3 rectangle (where the
// size is not a whole multiple, rows and columns differ by one window pixel). A frame with more
// pixels than that rectangle (text mode's 720 columns in 640) is first averaged down to it, so
// that no column of a character is dropped. A frame equal to
// the one on screen is neither uploaded nor presented: most of a window run's cost is in
// presenting, and many frames repeat. Usable by anything that has Frames to show.
#pragma once

#include <SDL.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/window/timeline_bar.h"
#include "platform/vga/vga.h"

namespace retrace {

// There is no display to open a window on.
struct DisplayUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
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

    // Shows the frame, with the timeline over its bottom edge when given, unless both are the
    // ones on screen and the window has not changed since.
    void present(const Frame& frame, const TimelineView* timeline = nullptr);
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

  private:
    void set_fullscreen(bool on);
    // The title and, once there is one, the count of late frames.
    void show_title();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;  // the frame, one texel a pixel, or averaged down
    int texture_width_ = 0;
    int texture_height_ = 0;
    std::vector<uint8_t> shrunk_;  // the frame averaged down to a window smaller than it
    Frame shown_;                  // the frame on screen
    std::string title_;
    uint64_t late_frames_shown_ = 0;
    std::optional<TimelineView> shown_timeline_;
    bool stale_ = true;
    bool window_manager_ = true;
    bool fullscreen_ = false;
    SDL_Rect windowed_{};  // where the window was before it covered the display
};

}  // namespace retrace
