// The CRT look drawn by the GPU: the frame goes up as a texture and a fragment shader draws
// each window pixel of the picture through the glass, with the beam, bloom and mask of the CPU
// look (host/look/crt_glass.h). It draws in an OpenGL context of its own on a window whose
// renderer is SDL's OpenGL one, so that the renderer's state stays its own; the renderer makes
// its context current again when it next draws.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "host/window/picture_rect.h"
#include "platform/vga/vga.h"

namespace retrace {

class GlCrtLook {
  public:
    // The look for `window`, or nullptr with `reason` (one line) when OpenGL or its shader
    // fails.
    static std::unique_ptr<GlCrtLook> open(SDL_Window* window, std::string& reason);
    ~GlCrtLook();
    GlCrtLook(const GlCrtLook&) = delete;
    GlCrtLook& operator=(const GlCrtLook&) = delete;

    // Draws `frame` through the glass into `target` of the window's drawable, which is
    // `output_height` pixels tall.
    void draw(const Frame& frame, const Rect& target, int output_height);

    struct Gl;  // the OpenGL functions, fetched through SDL

  private:
    GlCrtLook(SDL_Window* window, SDL_GLContext context, std::unique_ptr<Gl> gl);

    SDL_Window* window_;
    SDL_GLContext context_;
    std::unique_ptr<Gl> gl_;
    unsigned program_ = 0, texture_ = 0;
    int frame_size_ = -1, origin_ = -1, output_size_ = -1, scan_lines_ = -1;
};

}  // namespace retrace
