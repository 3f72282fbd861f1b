// The keys a run received, each at the virtual time the machine took it: those of the key
// script and those typed live. Written out in the key script's own syntax, it replays the run
// exactly.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/run/key_script.h"
#include "platform/scheduler.h"

namespace retrace {

class KeyLog {
  public:
    explicit KeyLog(std::span<const ScriptedKey> keys = {});

    // A key typed live at `when`: the keys the log held after `when` are a future that no
    // longer happens.
    void take(Tick when, KeyStroke key);
    // In time order (keys at the same time in the order given).
    std::span<const ScriptedKey> keys() const { return keys_; }
    // The keys taken up to `end`, as a key script; "" when there are none.
    std::string script(Tick end = NEVER) const;

  private:
    std::vector<ScriptedKey> keys_;
};

// The key script's name for a key: "esc", "space", "Y"; nullopt for a key it cannot type.
std::optional<std::string> key_name(KeyStroke key);

}  // namespace retrace
