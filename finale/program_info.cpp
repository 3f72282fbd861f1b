#include "finale/finale.h"

namespace retrace {

const ProgramInfo FINALE_PROGRAM{
    .name = "finale",
    .dos_name = "FINALE.EXE",
    .run = &run_finale,
    .summary =
        "Asks whether to play music, unpacks its data from the archive behind its "
        "own file, and rolls the closing picture up the screen with a reflection.",
    .keys =
        "Keys: y or Y at the question plays the music (any other key: none, Ctrl-C "
        "ends the program there); Escape ends the closing picture early."};

}  // namespace retrace
