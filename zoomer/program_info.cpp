#include "zoomer/zoomer.h"

namespace retrace {

const ProgramInfo ZOOMER_PROGRAM{
    .name = "zoomer",
    .dos_name = "ZOOMER.EXE",
    .run = &run_zoomer,
    .summary = "Shows a 320x200 picture stretched from its first line down to its natural size.",
    .keys = "Keys: any key stretches the picture out again and ends the program."};

}  // namespace retrace
