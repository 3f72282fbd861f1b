#include "host/run/host_main.h"
#include "zoomer/zoomer.h"

int main(int argc, char** argv) {
    return retrace::host_main(retrace::ZOOMER_PROGRAM, argc, argv);
}
