#include "greetings/greetings.h"

namespace retrace {

const ProgramInfo GREETINGS_PROGRAM{
    .name = "greetings",
    .dos_name = "GREETING.EXE",
    .run = &run_greetings,
    .summary =
        "Plays the music under a title menu, then sways a tall picture in a tweaked "
        "360-wide mode with a scrolling text column and palette cycling.",
    .keys =
        "Keys: at the title 1 multisync 360x570, 2 any VGA 360x480, 3 skip this part "
        "(any other key as 1); Space fades out and ends the program."};

}  // namespace retrace
