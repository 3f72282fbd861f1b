// How a person sees the picture: the machine's sharp pixels, or through a CRT's glass.
#pragma once

namespace retrace {

enum class Look { SHARP, CRT };

}  // namespace retrace
