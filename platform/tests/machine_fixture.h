// Helpers shared by the machine's tests: a recorder of what the host would see.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace retrace::testing {

struct SoundRecord {
    Tick when;
    uint8_t value;
    bool operator==(const SoundRecord&) const = default;
};

class RecordingObserver : public MachineObserver {
  public:
    void on_vertical_retrace(Tick when) override { retraces.push_back(when); }
    void on_sound_byte(Tick when, uint8_t value) override { sound.push_back({when, value}); }

    std::vector<Tick> retraces;
    std::vector<SoundRecord> sound;
};

}  // namespace retrace::testing
