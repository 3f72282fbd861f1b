// A bad command line. The host prints its message as one line and exits with status 2.
#pragma once

#include <stdexcept>

namespace retrace {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace retrace
