#include "player/stmplay/ctrl_c.h"

#include <csignal>

namespace retrace {
namespace {

volatile std::sig_atomic_t pressed = 0;

void on_interrupt(int) {
    pressed = 1;
}

}  // namespace

void catch_ctrl_c() {
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    action.sa_flags = SA_RESETHAND;  // the next Ctrl-C takes the default action
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

bool ctrl_c_pressed() {
    return pressed != 0;
}

}  // namespace retrace
