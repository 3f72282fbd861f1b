#include "host/web/page_bridge.h"

#include <emscripten.h>

EM_JS(size_t, retrace_page_program_file_size, (),
      { return Module.retracePage.programFile.length; });
EM_JS(void, retrace_page_copy_program_file, (uint8_t * to),
      { HEAPU8.set(Module.retracePage.programFile, to); });
EM_JS(void, retrace_page_present, (const uint8_t* rgb, int width, int height), {
    Module.retracePage.present(HEAPU8.subarray(rgb, rgb + width * height * 3), width, height);
});
EM_JS(int, retrace_page_next_key_event, (), { return Module.retracePage.nextKeyEvent(); });
EM_JS(int, retrace_page_next_command, (), { return Module.retracePage.nextCommand(); });
EM_JS(double, retrace_page_command_seconds, (), { return Module.retracePage.commandSeconds; });
EM_JS(int, retrace_page_wants_course, (), { return Module.retracePage.wantsCourse() ? 1 : 0; });
EM_JS(void, retrace_page_position, (const char* json),
      { Module.retracePage.position(JSON.parse(UTF8ToString(json))); });
EM_JS(void, retrace_page_save_frame, (const char* name),
      { Module.retracePage.saveFrame(UTF8ToString(name)); });
EM_JS(void, retrace_page_panel_shown, (int shown), { Module.retracePage.panelShown(shown); });
EM_JS(uint32_t, retrace_page_audio_rate, (), { return Module.retracePage.audioRate(); });
EM_JS(int, retrace_page_audio_queued, (), { return Module.retracePage.audioQueued(); });
EM_JS(void, retrace_page_play_audio, (const int16_t* samples, size_t count),
      { Module.retracePage.playAudio(HEAP16.subarray(samples >> 1, (samples >> 1) + count)); });
EM_JS(void, retrace_page_restart_audio, (), { Module.retracePage.restartAudio(); });
EM_JS(void, retrace_page_silence_audio, (), { Module.retracePage.silenceAudio(); });
EM_JS(void, retrace_page_finished, (const char* report, const char* error, double wall_seconds),
      { Module.retracePage.finished(UTF8ToString(report), UTF8ToString(error), wall_seconds); });
