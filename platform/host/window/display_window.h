// A window that shows frames as a 4:3 monitor would. The frame is first enlarged by whole
// factors with sharp pixels, then smoothly to the exact size, so that pixels stay crisp while
// the 1.2:1 stretch of 200-line modes spreads evenly. Usable by anything that has Frames to show.
#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/vga/vga.h"

namespace retrace {

// There is no display to open a window on.
struct DisplayUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DisplayWindow {
  public:
    // The window starts at scale times 320x240. Throws DisplayUnavailable.
    DisplayWindow(const std::string& title, int scale, bool fullscreen);
    ~DisplayWindow();
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    void present(const Frame& frame);
    void toggle_fullscreen();

  private:
    void prepare_textures(int width, int height, int factor_x, int factor_y);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_texture_ = nullptr;     // the frame, one texel a pixel
    SDL_Texture* enlarged_texture_ = nullptr;  // the frame times whole factors
    int frame_width_ = 0, frame_height_ = 0;
    int factor_x_ = 0, factor_y_ = 0;
};

}  // namespace retrace
