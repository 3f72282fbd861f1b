#include "demo/demo.h"

#include <array>

#include "finale/finale.h"
#include "greetings/greetings.h"
#include "zoomer/zoomer.h"

namespace retrace {
namespace {

// Copies of constant-initialised objects, so the order of static initialisation is no matter.
const std::array<ProgramInfo, 3> PARTS{GREETINGS_PROGRAM, ZOOMER_PROGRAM, FINALE_PROGRAM};

}  // namespace

const ProgramSequence DEMO{
    .name = "demo",
    .programs = PARTS,
    .summary =
        "Runs greetings, zoomer and finale one after another on one virtual PC, as if "
        "each were typed at the DOS prompt.",
    .keys =
        "Keys: each part's in turn: 1, 2 or 3 at the greetings title and Space to end it; "
        "any key to end the zoomer; y at the finale's question for music, Escape to end it."};

}  // namespace retrace
