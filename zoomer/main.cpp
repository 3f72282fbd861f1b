#include "platform/host/host_main.h"
#include "zoomer/zoomer.h"

int main(int argc, char** argv) {
    return retrace::host_main(
        {.name = "zoomer",
         .dos_name = "ZOOMER.EXE",
         .run = &retrace::run_zoomer,
         .summary =
             "Shows a 320x200 picture stretched from its first line down to its natural size.",
         .keys = "Keys: any key stretches the picture out again and ends the program."},
        argc, argv);
}
