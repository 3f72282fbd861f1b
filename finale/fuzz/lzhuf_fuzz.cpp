// Decodes arbitrary bytes as an LZHUF stream into a destination of fixed size, placed on the
// heap and sized exactly, so that any write past it leaves the allocation. The stream's size
// field is taken as it comes: decoding must stop at the destination's end, and reads past the
// end of the bytes give zeros, so every input ends.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "finale/lzhuf_memory_input.h"

namespace {

constexpr size_t DESTINATION_SIZE = 10000;  // more than two windows

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace retrace::lzhuf;
    static const auto decoder = std::make_unique<LzhufDecoder>();
    std::vector<uint8_t> destination(DESTINATION_SIZE);
    MemoryInput input({data, size});
    decoder->set_input(input);
    decoder->set_output(destination);
    decoder->decode_stream();
    decoder->reset_decoder();
    return 0;
}
