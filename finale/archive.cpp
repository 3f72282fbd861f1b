// Stand-in until the decoder lands: leaves every destination untouched.
#include "finale/archive.h"

namespace retrace {

Archive::Archive(Machine& machine) : machine_(machine) {}

void Archive::extract_member(uint16_t, std::span<uint8_t>) {}

}  // namespace retrace
