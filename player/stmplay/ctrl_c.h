// Ctrl-C on the terminal asks the player to stop instead of killing the process at once, so
// that the program can give the timer back and the queued sound can play out. A second
// Ctrl-C kills it as usual.
#pragma once

namespace retrace {

void catch_ctrl_c();
bool ctrl_c_pressed();

}  // namespace retrace
