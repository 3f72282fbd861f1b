#include "demo/demo.h"
#include "host/run/host_main.h"

int main(int argc, char** argv) {
    return retrace::host_main(retrace::DEMO, argc, argv);
}
