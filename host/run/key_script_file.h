// The value of --keys: a key script, or "@FILE" for a script kept in a file (as --save-keys
// writes it), whose entries may also stand on lines of their own.
#pragma once

#include <string_view>
#include <vector>

#include "host/run/key_script.h"

namespace retrace {

// Throws UsageError for a bad script or a file that cannot be read.
std::vector<ScriptedKey> parse_keys_argument(std::string_view value);

}  // namespace retrace
