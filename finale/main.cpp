#include "finale/finale.h"
#include "platform/host/host_main.h"

int main(int argc, char** argv) {
    return retrace::host_main(
        {.name = "finale",
         .dos_name = "FINALE.EXE",
         .run = &retrace::run_finale,
         .summary = "Asks whether to play music, unpacks its data from the archive behind its "
                    "own file, and rolls the closing picture up the screen with a reflection.",
         .keys = "Keys: y or Y at the question plays the music (any other key: none); Escape "
                 "ends the closing picture early."},
        argc, argv);
}
