// What the page shows of each frame: the frame itself, or the frame beside the inspector's
// panel (the page's `inspect=1`), painted as the pictures of --inspect are and in step with the
// frame. The inspector only reads the machine, so the run is the same either way.
#pragma once

#include <cstdint>
#include <optional>

#include "host/inspect/inspector.h"
#include "platform/machine.h"

namespace retrace {

class PagePicture {
  public:
    // From now on the frames are shown beside the panel of `machine`, or no longer.
    void inspect(const Machine& machine) { inspector_.emplace(machine); }
    void stop_inspecting() { inspector_.reset(); }
    bool inspecting() const { return inspector_.has_value(); }
    // A replay goes on on a fresh machine: the panel shows that one.
    void follow(const Machine& machine) {
        if (inspector_) inspector_.emplace(machine);
    }

    // Every sound byte of the run, for the panel's scope.
    void sound_byte(Tick when, uint8_t value) {
        if (inspector_) inspector_->sound_byte(when, value);
    }
    // Hands the page `frame`, completed at `retrace`.
    void show(Tick retrace, const Frame& frame);

  private:
    std::optional<Inspector> inspector_;
    Frame composite_;
};

}  // namespace retrace
