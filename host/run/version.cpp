#include "host/run/version.h"

namespace retrace {

const char* project_version() {
    return RETRACE_VERSION;  // from the build: the CMake project's version
}

std::string version_line(std::string_view program) {
    return std::string(program) + " " + project_version();
}

}  // namespace retrace
