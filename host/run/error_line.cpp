#include "host/run/error_line.h"

#include <iostream>
#include <string>

namespace retrace {

void print_error_line(std::string_view program, std::string_view message) {
    std::string line(message);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::cerr << program << ": " << line << std::endl;
}

}  // namespace retrace
