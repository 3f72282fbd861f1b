#include "greetings/greetings.h"
#include "platform/host/host_main.h"

int main(int argc, char** argv) {
    return retrace::host_main(
        {.name = "greetings",
         .dos_name = "GREETING.EXE",
         .run = &retrace::run_greetings,
         .summary = "Plays the music under a title menu, then sways a tall picture in a tweaked "
                    "360-wide mode with a scrolling text column and palette cycling.",
         .keys = "Keys: at the title 1 multisync 360x570, 2 any VGA 360x480, 3 skip this part "
                 "(any other key as 1); Space fades out and ends the program."},
        argc, argv);
}
