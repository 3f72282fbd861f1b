/*
 * Builds the zoomer picture file by rendering the sunset scene, reducing it with quantize and
 * encoding the result as PCX.
 */
#include "tools/pcxgen/zoomer_picture.h"

#include "zoomer/pcx_layout.h"
#include "tools/pcxgen/quantize.h"
#include "tools/pcxgen/sunset_scene.h"

namespace retrace::pcxgen {

std::vector<uint8_t> zoomer_picture_file() {
    return pcx::encode(quantize(render_sunset()));
}

}  // namespace retrace::pcxgen
