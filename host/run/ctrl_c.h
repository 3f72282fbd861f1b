// Ctrl-C on the terminal asks a run to stop, as closing its window does, instead of killing the
// process at once: the program still puts the machine back, the outputs and the report are
// written and the queued sound plays out. A second Ctrl-C kills the process as usual.
#pragma once

#include <csignal>

namespace retrace {

// Catches Ctrl-C (SIGINT) while it lives, then gives the signal its earlier handling back.
class CtrlCCatcher {
  public:
    // Forgets a press caught by an earlier catcher.
    CtrlCCatcher();
    ~CtrlCCatcher();
    CtrlCCatcher(const CtrlCCatcher&) = delete;
    CtrlCCatcher& operator=(const CtrlCCatcher&) = delete;

  private:
    struct sigaction previous_ {};
};

bool ctrl_c_pressed();

}  // namespace retrace
