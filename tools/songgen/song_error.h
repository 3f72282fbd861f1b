// The one error the generator reports: a song source, recipe or module limit it cannot honour.
// The message says what is wrong; callers prefix where (line, instrument).
#pragma once

#include <stdexcept>

namespace retrace::songgen {

struct SongError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace retrace::songgen
