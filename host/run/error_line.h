// Messages on standard error: one line, "program: message".
#pragma once

#include <string_view>

namespace retrace {

void print_error_line(std::string_view program, std::string_view message);

}  // namespace retrace
