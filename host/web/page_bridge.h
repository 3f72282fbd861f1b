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

// A key the visitor pressed since the last call: its USB usage (what SDL calls a scancode),
// plus RETRACE_PAGE_MODIFIERS times SDL's modifier bits held with it (KMOD_SHIFT, KMOD_CTRL,
// KMOD_ALT), plus RETRACE_PAGE_KEY_REPEAT when the key is held down and repeats; -1 when none
// waits.
int retrace_page_next_key_event();

// A move the visitor asked for with the page's buttons or timeline: a Transport, or
// RETRACE_PAGE_SEEK for a seek to retrace_page_command_seconds(); -1 when none waits.
int retrace_page_next_command();
double retrace_page_command_seconds();
// Whether the page shows the timeline now and wants the run's length and program starts (to
// learn them the programs run ahead, which takes a moment after each key).
int retrace_page_wants_course();
// Where the run is, after each frame shown and while paused, as JSON: {"now", "paused",
// "program" (the program on screen), "frame" (the name for saving it), and when asked for
// "length", "ended", "marks" (where each program after the first starts)}; times in seconds.
void retrace_page_position(const char* json);
// Saves the frame on the canvas as a PNG file of that name.
void retrace_page_save_frame(const char* name);
// The frames come beside the inspector's panel from now on (1), or alone (0): the page fits
// the canvas to their shape.
void retrace_page_panel_shown(int shown);

// The audio context's sample rate; 0 when the page plays no sound.
uint32_t retrace_page_audio_rate();
// Samples queued ahead of what the audio context plays now; -1 while it does not play (before
// the visitor's first gesture, or in a background tab).
int retrace_page_audio_queued();
void retrace_page_play_audio(const int16_t* samples, size_t count);
// Drops the queue's bookkeeping and starts again from the audio context's present time.
void retrace_page_restart_audio();
// Fades out within a few milliseconds what is queued, and starts again as above.
void retrace_page_silence_audio();

// The run has ended: its report as JSON, the error line when it ended with one ("" if not),
// and the wall-clock seconds it took.
void retrace_page_finished(const char* report_json, const char* error, double wall_seconds);
}

constexpr int RETRACE_PAGE_MODIFIERS = 0x200;
constexpr int RETRACE_PAGE_KEY_REPEAT = 0x10000000;
constexpr int RETRACE_PAGE_SEEK = 100;
