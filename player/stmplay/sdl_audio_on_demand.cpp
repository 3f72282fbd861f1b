// The SDL calls of stmplay, which are all the audio device's, bound to SDL only when a song is
// played aloud. A render to WAV opens no device, so stmplay does not name SDL among the
// libraries it needs: loading SDL and the dozens of libraries it brings (X11, Wayland, the
// sound servers) took several milliseconds of every run. The first call here loads SDL's
// shared library; each function then goes on to SDL's own. Without SDL on the host the audio
// system fails to start, and stmplay says that there is no audio device.
#include <SDL.h>
#include <dlfcn.h>

#include <type_traits>

namespace {

void* sdl_library() {
    static void* const library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    return library;
}

// SDL's definition of `Function`, looked up once; null without SDL.
template <auto& Function>
auto* sdl(const char* name) {
    using Type = std::remove_reference_t<decltype(Function)>;
    static Type* const found =
        sdl_library() ? reinterpret_cast<Type*>(dlsym(sdl_library(), name)) : nullptr;
    return found;
}

}  // namespace

extern "C" {

// The audio system fails to start without SDL; every other call follows a successful start.
int SDL_InitSubSystem(Uint32 flags) {
    auto* const init = sdl<SDL_InitSubSystem>("SDL_InitSubSystem");
    return init ? init(flags) : -1;
}

void SDL_QuitSubSystem(Uint32 flags) {
    sdl<SDL_QuitSubSystem>("SDL_QuitSubSystem")(flags);
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowed_changes) {
    return sdl<SDL_OpenAudioDevice>("SDL_OpenAudioDevice")(device, iscapture, desired, obtained,
                                                           allowed_changes);
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    sdl<SDL_CloseAudioDevice>("SDL_CloseAudioDevice")(dev);
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    sdl<SDL_PauseAudioDevice>("SDL_PauseAudioDevice")(dev, pause_on);
}

int SDL_QueueAudio(SDL_AudioDeviceID dev, const void* data, Uint32 len) {
    return sdl<SDL_QueueAudio>("SDL_QueueAudio")(dev, data, len);
}

Uint32 SDL_GetQueuedAudioSize(SDL_AudioDeviceID dev) {
    return sdl<SDL_GetQueuedAudioSize>("SDL_GetQueuedAudioSize")(dev);
}

void SDL_ClearQueuedAudio(SDL_AudioDeviceID dev) {
    sdl<SDL_ClearQueuedAudio>("SDL_ClearQueuedAudio")(dev);
}

Uint32 SDL_GetTicks(void) {
    return sdl<SDL_GetTicks>("SDL_GetTicks")();
}

void SDL_Delay(Uint32 ms) {
    sdl<SDL_Delay>("SDL_Delay")(ms);
}

}  // extern "C"
