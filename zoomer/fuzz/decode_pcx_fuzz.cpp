// Decodes arbitrary bytes as zoomer's embedded picture. The file is used exactly as given,
// however short: the decoder must never read outside it nor write outside picture_buffer.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "zoomer/zoomer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static retrace::Machine machine;
    // On the heap and sized exactly, so that a write past picture_buffer leaves the object.
    const auto zoomer = std::make_unique<retrace::Zoomer>(machine, std::span(data, size));
    zoomer->decode_pcx();
    return 0;
}
