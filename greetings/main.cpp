#include "greetings/greetings.h"
#include "host/run/host_main.h"

int main(int argc, char** argv) {
    return retrace::host_main(retrace::GREETINGS_PROGRAM, argc, argv);
}
