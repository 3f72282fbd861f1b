// Which of SDL's renderers presents the window. With a GPU, SDL's default (OpenGL) is best. On
// an X server without one, OpenGL is Mesa's software rasteriser, which re-draws the whole
// window for every frame at several nanoseconds a pixel; SDL's own software renderer, writing
// into the X server's shared memory, costs under half as much for the plain picture and a
// quarter for the window with the inspector's panel (measured under Xvfb, in the README).
#pragma once

namespace retrace {

// Unless the user chose a renderer (SDL_RENDER_DRIVER), asks SDL for its software renderer
// and the X server's own framebuffer when OpenGL has no hardware behind it. Call after the
// video subsystem starts, before the window is made.
void prefer_software_rendering_without_gpu();

}  // namespace retrace
