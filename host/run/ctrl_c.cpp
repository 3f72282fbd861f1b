#include "host/run/ctrl_c.h"

namespace retrace {
namespace {

volatile std::sig_atomic_t pressed = 0;

void on_interrupt(int) {
    pressed = 1;
}

}  // namespace

CtrlCCatcher::CtrlCCatcher() {
    pressed = 0;
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    action.sa_flags = SA_RESETHAND;  // the next Ctrl-C takes the default action
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous_);
}

CtrlCCatcher::~CtrlCCatcher() {
    sigaction(SIGINT, &previous_, nullptr);
}

bool ctrl_c_pressed() {
    return pressed != 0;
}

}  // namespace retrace
