#include "host/window/renderer_choice.h"

#include <SDL.h>

#include <cstring>

namespace retrace {
namespace {

constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

// Whether OpenGL draws on the CPU: Mesa's llvmpipe and softpipe, or no OpenGL at all.
bool opengl_is_software() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return true;
    bool software = true;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned);
        const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const auto* name =
            get_string ? reinterpret_cast<const char*>(get_string(GL_RENDERER_NAME)) : nullptr;
        software = !name || std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                   std::strstr(name, "Software Rasterizer");
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return software;
}

}  // namespace

void prefer_software_rendering_without_gpu() {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) || !opengl_is_software()) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace retrace
