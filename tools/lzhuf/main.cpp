// lzhuf: see LZHUF_USAGE in lzhuf_command.cpp.
#include <iostream>

#include "host/run/argument_reader.h"
#include "tools/lzhuf/lzhuf_command.h"

int main(int argc, char** argv) {
    return retrace::lzhuf::run_lzhuf_command(retrace::arguments_after_program(argc, argv),
                                             std::cout);
}
