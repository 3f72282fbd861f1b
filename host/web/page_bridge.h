// The calls between the web front end and its page (page/retrace.js): the page owns the canvas,
// the audio context, the keyboard and the program file it fetched; the front end asks it for
// them and hands it frames, sound and the outcome.
#pragma once

#include <cstddef>
#include <cstdint>

// Each is one function of the page's `Module.retracePage` object.
extern "C" {

// The program file the page fetched, copied into `to` (retrace_page_program_file_size() bytes).
size_t retrace_page_program_file_size();
void retrace_page_copy_program_file(uint8_t* to);

// Shows a frame of `width` x `height` RGB pixels, rows top to bottom.
void retrace_page_present(const uint8_t* rgb, int width, int height);

// A key the visitor pressed or released since the last call, as its USB usage (what SDL calls
// a scancode) plus RETRACE_PAGE_KEY_RELEASE for a release; -1 when none waits.
int retrace_page_next_key_event();

// The audio context's sample rate; 0 when the page plays no sound.
uint32_t retrace_page_audio_rate();
// Samples queued ahead of what the audio context plays now; -1 while it does not play (before
// the visitor's first gesture, or in a background tab).
int retrace_page_audio_queued();
void retrace_page_play_audio(const int16_t* samples, size_t count);
// Drops the queue's bookkeeping and starts again from the audio context's present time.
void retrace_page_restart_audio();

// The run has ended: its report as JSON, the error line when it ended with one ("" if not),
// and the wall-clock seconds it took.
void retrace_page_finished(const char* report_json, const char* error, double wall_seconds);
}

constexpr int RETRACE_PAGE_KEY_RELEASE = 0x100;
