#include "tools/endgen/lettering.h"

#include <stdexcept>
#include <string>

namespace retrace::endgen {
namespace {

constexpr double STEM = 1.3;
constexpr double RIGHT = LETTER_WIDTH - STEM, BOTTOM = LETTER_HEIGHT - STEM;
constexpr double MIDDLE = (LETTER_HEIGHT - STEM) / 2;

Polygon box(double left, double top, double right, double bottom) {
    return Polygon::box(left, top, right, bottom);
}

// The glyphs lean by the slant of the whole word, so they are drawn upright here.
Shape glyph(char letter) {
    switch (letter) {
        case 'T':
            return {{box(0, 0, LETTER_WIDTH, STEM),
                     box((LETTER_WIDTH - STEM) / 2, 0, (LETTER_WIDTH + STEM) / 2, LETTER_HEIGHT)},
                    {}};
        case 'H':
            return {{box(0, 0, STEM, LETTER_HEIGHT), box(RIGHT, 0, LETTER_WIDTH, LETTER_HEIGHT),
                     box(0, MIDDLE, LETTER_WIDTH, MIDDLE + STEM)},
                    {}};
        case 'E':
            return {{box(0, 0, STEM, LETTER_HEIGHT), box(0, 0, LETTER_WIDTH, STEM),
                     box(0, MIDDLE, LETTER_WIDTH - 0.9, MIDDLE + STEM),
                     box(0, BOTTOM, LETTER_WIDTH, LETTER_HEIGHT)},
                    {}};
        case 'N':
            return {{box(0, 0, STEM, LETTER_HEIGHT), box(RIGHT, 0, LETTER_WIDTH, LETTER_HEIGHT),
                     Polygon{{0, 0},
                             {STEM + 0.2, 0},
                             {LETTER_WIDTH, LETTER_HEIGHT - 0.6},
                             {LETTER_WIDTH, LETTER_HEIGHT},
                             {RIGHT - 0.2, LETTER_HEIGHT},
                             {0, 0.6}}},
                    {}};
        case 'D':
            // Chamfered on the right, like a stencil cut, round a chamfered counter.
            return {{Polygon{{0, 0},
                             {RIGHT - 0.6, 0},
                             {LETTER_WIDTH, 1.9},
                             {LETTER_WIDTH, LETTER_HEIGHT - 1.9},
                             {RIGHT - 0.6, LETTER_HEIGHT},
                             {0, LETTER_HEIGHT}}},
                    {Polygon{{STEM, STEM},
                             {RIGHT - 1.1, STEM},
                             {RIGHT, 2.2},
                             {RIGHT, LETTER_HEIGHT - 2.2},
                             {RIGHT - 1.1, BOTTOM},
                             {STEM, BOTTOM}}}};
        case ' ':
            return {};
        default:
            throw std::invalid_argument(std::string("no glyph for '") + letter + "'");
    }
}

}  // namespace

double lettering_width(std::string_view word) {
    return word.size() * (LETTER_WIDTH + LETTER_GAP) - LETTER_GAP;
}

Shape lettering(std::string_view word, double scale, double slant, Point origin) {
    Shape shape;
    for (size_t i = 0; i < word.size(); ++i) {
        // Upright coordinates shifted so that the lean pivots on the baseline.
        const double left = i * (LETTER_WIDTH + LETTER_GAP) + slant * LETTER_HEIGHT;
        const Point at{origin.x + scale * left, origin.y};
        const Shape letter = glyph(word[i]);
        for (const Polygon& piece : letter.pieces) {
            shape.pieces.push_back(piece.transformed(scale, slant, at));
        }
        for (const Polygon& hole : letter.holes) {
            shape.holes.push_back(hole.transformed(scale, slant, at));
        }
    }
    return shape;
}

}  // namespace retrace::endgen
