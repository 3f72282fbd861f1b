#include "host/output/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace retrace {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void on_png_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// The frame's pixel density across and down, for a picture that fills a 4:3 monitor: a pixel is
// 4 / width wide and 3 / height high, so the densities are 3 * width : 4 * height, reduced
// (320x200 gives 6:5, pixels taller than wide; 720x400 gives 27:20).
void set_monitor_aspect(png_structp png, png_infop info, int width, int height) {
    const auto across = static_cast<uint32_t>(3 * width);
    const auto down = static_cast<uint32_t>(4 * height);
    const uint32_t divisor = std::gcd(across, down);
    png_set_pHYs(png, info, across / divisor, down / divisor, PNG_RESOLUTION_UNKNOWN);
}

}  // namespace

void write_png(const std::string& path, const Frame& frame, PixelShape shape) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgb.size() != static_cast<size_t>(frame.width) * frame.height * 3) {
        throw std::runtime_error("cannot write '" + path + "': no picture");
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot write '" + path + "': " + std::strerror(errno));

    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot write '" + path + "': out of memory");
    }
    // libpng reports errors by jumping back here; nothing with a destructor lives in between.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write '" + path + "'");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
                 static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (shape == PixelShape::MONITOR_4_3) set_monitor_aspect(png, info, frame.width, frame.height);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(frame.width) * 3;
    for (int row = 0; row < frame.height; ++row) {
        png_write_row(png, frame.rgb.data() + stride * static_cast<size_t>(row));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        throw std::runtime_error("cannot write '" + path + "'");
    }
}

}  // namespace retrace
