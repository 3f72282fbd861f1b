// demo: the three parts in the order the audience meets them, greetings, zoomer and finale,
// run one after another on one virtual PC as if each were typed at the DOS prompt.
#pragma once

#include "platform/program.h"

namespace retrace {

extern const ProgramSequence DEMO;

}  // namespace retrace
