#include "tools/greetingsgen/greetings_assets.h"

#include <fstream>
#include <span>

#include "greetings/asset_formats.h"
#include "tools/fontgen/font_source.h"
#include "tools/greetingsgen/scroll_font.h"
#include "tools/greetingsgen/scroll_text.h"
#include "tools/greetingsgen/tall_picture.h"
#include "tools/greetingsgen/title_screen.h"

namespace retrace::greetingsgen {
namespace {

std::ifstream open_source(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw AssetSourceError("cannot read " + path);
    return in;
}

}  // namespace

std::vector<AssetFile> make_greetings_assets(const std::string& asset_dir) {
    const std::string font_path = asset_dir + "/font8x8.txt";
    const std::string text_path = asset_dir + "/scroll_text.txt";
    std::vector<uint8_t> font;
    std::vector<uint8_t> text;
    try {
        std::ifstream drawings = open_source(font_path);
        font = scroll_font_file(drawings);
    } catch (const fontgen::FontSourceError& error) {
        throw AssetSourceError(font_path + ": " + error.what());
    }
    try {
        std::ifstream source = open_source(text_path);
        text = scroll_text_block(source);
    } catch (const ScrollTextError& error) {
        throw AssetSourceError(text_path + ": " + error.what());
    }
    const auto glyphs =
        std::span(font).subspan(greetings_format::FONT_HEADER.size(),
                                greetings_format::FONT_GLYPHS * greetings_format::FONT_GLYPH_BYTES);
    const TitleScreen title = render_title_screen(glyphs);
    return {{"font8x8.bin", font},
            {"scroll_text.bin", text},
            {"title.bin", {title.pixels.begin(), title.pixels.end()}},
            {"title_palette.bin", {title.palette.begin(), title.palette.end()}},
            {"tall_picture.raw", tall_picture_file(render_tall_picture())}};
}

}  // namespace retrace::greetingsgen
