// The project's version, as the build names it, and the line that --version prints.
#pragma once

#include <string>
#include <string_view>

namespace retrace {

const char* project_version();

// "zoomer 0.9.0"
std::string version_line(std::string_view program);

}  // namespace retrace
