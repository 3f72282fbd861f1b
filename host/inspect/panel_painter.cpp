#include "host/inspect/panel_painter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/inspect/panel_canvas.h"
#include "host/output/frame_scaler.h"

namespace retrace {
namespace {

using L = PanelLayout;

// A part of the panel: where it lies, bytes that stand for what it shows (it is painted anew
// when they change) and how to paint it. The bytes are the part's own figures followed by
// views of the machine's larger buffers, which are compared where they lie and copied only
// when they changed.
struct PanelPart {
    Rect area;
    std::string content;
    std::function<void(PanelCanvas&)> paint;
    bool covers_area = false;  // paints every pixel of its area
    std::vector<std::span<const uint8_t>> views{};
};

size_t content_size(const PanelPart& part) {
    size_t size = part.content.size();
    for (const auto view : part.views) size += view.size();
    return size;
}

// Whether `shown` holds the part's bytes: its figures, then each view in turn.
bool shows(const std::string& shown, const PanelPart& part) {
    if (shown.size() != content_size(part) ||
        shown.compare(0, part.content.size(), part.content) != 0) {
        return false;
    }
    const char* at = shown.data() + part.content.size();
    for (const auto view : part.views) {
        if (std::memcmp(at, view.data(), view.size()) != 0) return false;
        at += view.size();
    }
    return true;
}

void keep_content(const PanelPart& part, std::string& shown) {
    shown.reserve(content_size(part));
    shown.assign(part.content);
    for (const auto view : part.views) {
        shown.append(reinterpret_cast<const char*>(view.data()), view.size());
    }
}

constexpr Rgb BLACK{0, 0, 0}, WHITE{255, 255, 255}, GREY{150, 150, 150}, CYAN{85, 255, 255},
    YELLOW{255, 255, 85}, RED{230, 40, 40}, BLUE{40, 40, 170}, DIM{45, 45, 45}, GREEN{85, 255, 85};

void clear(PanelCanvas& canvas, const Rect& area) {
    canvas.clip_to(area);
    canvas.fill(area.x, area.y, area.width, area.height, BLACK);
}

uint8_t expand(uint8_t component) {
    return static_cast<uint8_t>((component << 2) | (component >> 4));
}

Rgb dac_colour(const InspectorView& view, uint8_t index) {
    return {expand(view.dac[index * 3]), expand(view.dac[index * 3 + 1]),
            expand(view.dac[index * 3 + 2])};
}

template <class... Args>
std::string format(const char* pattern, Args... args) {
    std::array<char, 128> line{};
    std::snprintf(line.data(), line.size(), pattern, args...);
    return line.data();
}

// Bytes that stand for what a part shows.
template <class T>
void append(std::string& content, const T& value) {
    content.append(reinterpret_cast<const char*>(&value), sizeof value);
}
// A view of bytes shown, its size among the figures so that views of other sizes never match.
void add_view(PanelPart& part, std::span<const uint8_t> bytes) {
    append(part.content, bytes.size());
    if (!bytes.empty()) part.views.push_back(bytes);
}

void paint_picture(const Frame& picture, PanelCanvas& canvas) {
    Frame scaled;
    scale_frame(picture, L::PICTURE_WIDTH, L::PICTURE_HEIGHT, scaled.rgb);
    scaled.width = L::PICTURE_WIDTH;
    scaled.height = L::PICTURE_HEIGHT;
    canvas.blit(scaled, 0, 0);
}

// One row of the strip covers one scan line or more: it shows every mark of its lines.
void paint_beam(const InspectorView& view, PanelCanvas& canvas) {
    const int lines = static_cast<int>(view.line_marks.size());
    if (lines == 0) return;
    for (int y = 0; y < L::PICTURE_HEIGHT; ++y) {
        const int first = y * lines / L::PICTURE_HEIGHT;
        const int last = std::max(first + 1, (y + 1) * lines / L::PICTURE_HEIGHT);
        uint8_t marks = 0;
        for (int line = first; line < last && line < lines; ++line) marks |= view.line_marks[line];
        const Rgb base = (marks & InspectorView::RETRACE)     ? BLUE
                         : (marks & InspectorView::DISPLAYED) ? DIM
                                                              : Rgb{0, 0, 0};
        canvas.fill(L::BEAM_X + 2, y, L::BEAM_WIDTH - 4, 1, base);
        if (marks & InspectorView::DAC_WRITE) canvas.fill(L::BEAM_X + 2, y, 20, 1, RED);
        if (marks & InspectorView::START_LATCHED) canvas.fill(L::BEAM_X + 24, y, 14, 1, YELLOW);
    }
}

// How video memory lies in the panel: a memory row (of character cells in text mode) is
// `row_height` pixels tall and `width` pixels of it are drawn; `rows` rows fit.
struct MemoryLayout {
    int row_height, width, rows;
};
constexpr int CELL_WIDTH = 4, CELL_HEIGHT = 3;  // a character cell in text memory
// The memory is repainted in bands of this many pixel rows, whole cells tall.
constexpr int MEMORY_BAND = 16 * CELL_HEIGHT;

MemoryLayout memory_layout(const InspectorView& view) {
    const int quads = view.memory_quads_per_row;
    if (view.text_mode) {
        return {CELL_HEIGHT, std::min(quads, L::MEMORY_WIDTH / CELL_WIDTH) * CELL_WIDTH,
                std::min(view.memory_offsets / quads, L::MEMORY_HEIGHT / CELL_HEIGHT)};
    }
    return {1, std::min(quads * 4, L::MEMORY_WIDTH),
            std::min(view.memory_offsets / quads, L::MEMORY_HEIGHT)};
}

// The outlines of the part of video memory on screen, wrapping to the top where it runs past
// the end of memory; each memory offset is drawn 4 pixels wide (4 pixels, or a cell).
std::vector<Rect> on_screen_outlines(const InspectorView& view, const MemoryLayout& layout) {
    const int per_row = view.memory_quads_per_row;
    const int total_rows = view.memory_offsets / per_row;
    const int top = (view.start_address % view.memory_offsets) / per_row;
    const int left = (view.start_address % per_row) * 4;
    const int shown_width = std::min(view.width, layout.width - left);
    const int below = std::min(view.memory_rows_shown, total_rows - top);
    std::vector<Rect> outlines{
        {L::MEMORY_X + left, top * layout.row_height, shown_width, below * layout.row_height}};
    if (view.memory_rows_shown > below) {
        outlines.push_back({L::MEMORY_X + left, 0, shown_width,
                            (view.memory_rows_shown - below) * layout.row_height});
    }
    return outlines;
}

// Video memory as the scan-out reads it: a memory row is `quads_per_row` offsets, each giving
// four pixels from the four planes. Paints memory rows first_row to last_row (excluded).
void paint_graphics_memory(const InspectorView& view, PanelCanvas& canvas, int first_row,
                           int last_row) {
    const int quads = view.memory_quads_per_row;
    const int width = memory_layout(view).width;
    // Painted at every frame a window shows: the colours are looked up once.
    std::array<Rgb, 256> colours;
    for (int entry = 0; entry < 256; ++entry) {
        colours[entry] = dac_colour(view, static_cast<uint8_t>(entry));
    }
    std::array<Rgb, L::MEMORY_WIDTH> line;
    for (int row = first_row; row < last_row; ++row) {
        const uint8_t* quad = view.planes.data() + static_cast<size_t>(row) * quads;
        for (int x = 0; x < width; x += 4, ++quad) {
            for (int plane = 0; plane < 4; ++plane) {
                line[x + plane] = colours[quad[plane * Vga::PLANE_SIZE]];
            }
        }
        canvas.pixels(L::MEMORY_X, row, std::span(line).first(width));
    }
}

// Text memory as rows of character cells, each drawn as a 4x3 miniature of its glyph in its
// attribute's two colours: a block of the glyph is ink when a fifth of its dots or more are.
void paint_text_memory(const InspectorView& view, PanelCanvas& canvas, int first_row,
                       int last_row) {
    const int columns = view.memory_quads_per_row;
    const int width = memory_layout(view).width / CELL_WIDTH;
    const int scan_lines = std::min(view.text_scan_lines, Vga::FONT_GLYPH_STRIDE);
    const uint8_t* characters = view.planes.data();
    const uint8_t* attributes = characters + Vga::PLANE_SIZE;
    const uint8_t* font = characters + Vga::FONT_PLANE * Vga::PLANE_SIZE;
    for (int row = first_row; row < last_row; ++row) {
        for (int column = 0; column < width; ++column) {
            const size_t cell = static_cast<size_t>(row) * columns + column;
            const uint8_t attribute = attributes[cell];
            const Rgb ink = dac_colour(view, view.text_colours[attribute & 0x0F]);
            const Rgb paper =
                dac_colour(view, view.text_colours[(attribute >> 4) & view.text_background_mask]);
            const uint8_t* glyph = font + characters[cell] * Vga::FONT_GLYPH_STRIDE;
            for (int by = 0; by < CELL_HEIGHT; ++by) {
                const int first = by * scan_lines / CELL_HEIGHT;
                const int last = (by + 1) * scan_lines / CELL_HEIGHT;
                for (int bx = 0; bx < CELL_WIDTH; ++bx) {
                    const uint8_t dots = static_cast<uint8_t>(0xC0 >> (bx * 2));
                    int set = 0;
                    for (int line = first; line < last; ++line) {
                        set += std::popcount(static_cast<uint8_t>(glyph[line] & dots));
                    }
                    const bool inked = set * 5 >= std::max(1, (last - first) * 2);
                    canvas.pixel(L::MEMORY_X + column * CELL_WIDTH + bx, row * CELL_HEIGHT + by,
                                 inked ? ink : paper);
                }
            }
        }
    }
}

bool has_memory(const InspectorView& view) {
    return view.memory_quads_per_row > 0 && !view.planes.empty();
}

// One band of video memory, pixel rows top to bottom of the panel's memory column, with the
// outlines of the part on screen where they cross it.
void paint_memory_band(const InspectorView& view, PanelCanvas& canvas, int top, int bottom) {
    if (!has_memory(view)) return;
    const MemoryLayout layout = memory_layout(view);
    const int first_row = top / layout.row_height;
    const int last_row =
        std::min(layout.rows, (bottom + layout.row_height - 1) / layout.row_height);
    if (view.text_mode) {
        paint_text_memory(view, canvas, first_row, last_row);
    } else {
        paint_graphics_memory(view, canvas, first_row, last_row);
    }
    for (const Rect& outline : on_screen_outlines(view, layout)) {
        canvas.outline(outline.x, outline.y, outline.width, outline.height, YELLOW);
    }
}

// What a band of the memory column shows: the layout, the colours, the memory rows it covers
// and where the outlines cross it.
void add_memory_band_content(const InspectorView& view, int top, int bottom, PanelPart& part) {
    std::string& content = part.content;
    if (!has_memory(view)) return;
    const MemoryLayout layout = memory_layout(view);
    for (const int figure : {static_cast<int>(view.text_mode), view.memory_quads_per_row,
                             view.memory_offsets, layout.width, layout.rows,
                             static_cast<int>(view.text_background_mask), view.text_scan_lines}) {
        append(content, figure);
    }
    for (const Rect& outline : on_screen_outlines(view, layout)) {
        // Only the rows of the outline inside the band matter.
        append(content, outline.x);
        append(content, outline.width);
        append(content, std::clamp(outline.y, top - 1, bottom));
        append(content, std::clamp(outline.y + outline.height, top, bottom + 1));
    }
    const int first_row = top / layout.row_height;
    const int last_row =
        std::min(layout.rows, (bottom + layout.row_height - 1) / layout.row_height);
    // Below the last memory row a band shows only the outlines.
    if (first_row >= last_row) return;
    append(content, view.text_colours);
    add_view(part, view.dac);
    const size_t begin = static_cast<size_t>(first_row) * view.memory_quads_per_row;
    const size_t end = static_cast<size_t>(last_row) * view.memory_quads_per_row;
    const int planes = view.text_mode ? 2 : 4;  // text: characters and attributes
    for (int plane = 0; plane < planes; ++plane) {
        add_view(part, std::span<const uint8_t>(view.planes)
                           .subspan(plane * Vga::PLANE_SIZE + begin, end - begin));
    }
    if (view.text_mode) {
        add_view(part,
                 std::span<const uint8_t>(view.planes)
                     .subspan(Vga::FONT_PLANE * Vga::PLANE_SIZE, 256 * Vga::FONT_GLYPH_STRIDE));
    }
}

void paint_palette(const InspectorView& view, PanelCanvas& canvas) {
    for (int entry = 0; entry < 256; ++entry) {
        const int x = L::MEMORY_X + (entry % 16) * L::SWATCH;
        const int y = L::PALETTE_Y + (entry / 16) * L::SWATCH;
        if (view.dac_changed.test(entry)) canvas.outline(x, y, L::SWATCH, L::SWATCH, WHITE);
        canvas.fill(x + 2, y + 2, L::SWATCH - 4, L::SWATCH - 4,
                    dac_colour(view, static_cast<uint8_t>(entry)));
    }
}

const char* device_name(SoundDevice device) {
    switch (device) {
        case SoundDevice::SOUND_BLASTER:
            return "Sound Blaster";
        case SoundDevice::COVOX:
            return "Covox";
        case SoundDevice::NONE:
            break;
    }
    return "none";
}

std::string note_name(uint8_t note) {
    static constexpr std::array<const char*, 12> NAMES = {"C-", "C#", "D-", "D#", "E-", "F-",
                                                          "F#", "G-", "G#", "A-", "A#", "B-"};
    if (note == MusicStatus::NO_NOTE || (note & 0x0F) >= 12) return "...";
    return std::string(NAMES[note & 0x0F]) + static_cast<char>('0' + (note >> 4));
}

constexpr int SCOPE_WIDTH = 512, SCOPE_HEIGHT = 64, BUSY_BAR_HEIGHT = 12;

void paint_scope(const InspectorView& view, PanelCanvas& canvas, int y) {
    constexpr int WIDTH = SCOPE_WIDTH, HEIGHT = SCOPE_HEIGHT;
    canvas.outline(L::TEXT_X, y, WIDTH, HEIGHT, DIM);
    canvas.fill(L::TEXT_X + 1, y + HEIGHT / 2, WIDTH - 2, 1, DIM);
    const size_t count = view.scope.size();
    for (int x = 1; x + 1 < WIDTH && count > 0; ++x) {
        const uint8_t value = view.scope[static_cast<size_t>(x - 1) * count / (WIDTH - 2)];
        canvas.pixel(L::TEXT_X + x, y + HEIGHT - 1 - value * (HEIGHT - 2) / 255, GREEN);
    }
    const int meter = static_cast<int>(std::min(view.level, 1.0) * (HEIGHT - 2));
    canvas.outline(L::TEXT_X + WIDTH + 8, y, 16, HEIGHT, DIM);
    canvas.fill(L::TEXT_X + WIDTH + 9, y + HEIGHT - 1 - meter, 14, meter, GREEN);
}

// The frame's work as a bar against the frame's length, as demo coders timed an effect by the
// border colour: full means the frame had no time to spare.
void paint_busy_bar(const InspectorView& view, PanelCanvas& canvas, int y) {
    constexpr int WIDTH = SCOPE_WIDTH, HEIGHT = BUSY_BAR_HEIGHT;
    canvas.outline(L::TEXT_X, y, WIDTH, HEIGHT, DIM);
    if (view.frame_length == 0) return;
    const double share = static_cast<double>(view.frame_busy) / view.frame_length;
    const int filled = static_cast<int>(std::min(share, 1.0) * (WIDTH - 2));
    canvas.fill(L::TEXT_X + 1, y + 1, filled, HEIGHT - 2, share > 1.0 ? RED : GREEN);
}

// Each line of figures is a part of its own: most stay the same from frame to frame.
void add_figures(const InspectorView& view, std::vector<PanelPart>& parts) {
    std::vector<std::pair<std::string, std::string>> lines;
    auto line = [&lines](const char* label, std::string text) {
        lines.emplace_back(label, std::move(text));
    };
    if (view.text_mode) {
        line("mode",
             format("text %dx%d, BIOS mode %02Xh", view.width, view.height, view.bios_mode));
    } else {
        line("mode", format("%dx%d, %s, BIOS mode %02Xh", view.width, view.height,
                            view.chain_4 ? "chain-4" : "planar", view.bios_mode));
    }
    line("timing",
         format("%.3f MHz dots, %d-dot chars, %d lines, %d shown, %.2f Hz", view.dot_clock_mhz,
                view.dots_per_char, view.total_lines, view.displayed_lines, view.refresh_hz));
    line("crtc", format("offset %d, line compare %d, start address %04X", view.offset,
                        view.line_compare, view.start_address));
    line("beam", format("%d DAC writes this frame", view.dac_writes));
    line("timer", format("divisor %u (%.1f Hz)", view.timer_divisor, view.timer_hz));
    std::string irqs;
    for (size_t irq = 0; irq < view.interrupts_per_second.size(); ++irq) {
        if (view.interrupts_per_second[irq] >= 0.5) {
            irqs += format("IRQ%zu %.0f/s  ", irq, view.interrupts_per_second[irq]);
        }
    }
    line("irq", irqs + format("handlers %.1f %% of the time", view.handler_share * 100));
    line("cpu", format("busy %.1f %% of the frame, %llu late frames",
                       view.frame_length ? 100.0 * view.frame_busy / view.frame_length : 0.0,
                       static_cast<unsigned long long>(view.late_frames)));

    constexpr int TEXT_WIDTH = L::MEMORY_X - L::TEXT_X, GLYPH_HEIGHT = PanelCanvas::GLYPH_HEIGHT;
    // A line of text: a label in cyan and its text from the 9th column. Its area ends with its
    // last character, so that a line that changes at every frame goes to the window in little.
    auto text_line = [&parts](int y, std::string label, std::string text, Rgb colour) {
        const size_t columns = std::max(label.size(), text.empty() ? 0 : 8 + text.size());
        const int width =
            static_cast<int>(std::min<size_t>(columns * PanelCanvas::GLYPH_WIDTH, TEXT_WIDTH));
        std::string content = label + '\0' + text;
        append(content, colour);
        parts.push_back(
            {{L::TEXT_X, y, width, GLYPH_HEIGHT}, std::move(content), [=](PanelCanvas& canvas) {
                 canvas.text(L::TEXT_X, y, label, CYAN);
                 canvas.text(L::TEXT_X + 8 * PanelCanvas::GLYPH_WIDTH, y, text, colour);
             }});
    };
    int y = L::TEXT_Y;
    text_line(y, format("INSPECTOR  %.3f s", view.seconds), "", WHITE);
    y += 20;
    for (const auto& [label, text] : lines) {
        text_line(y, label, text, WHITE);
        y += GLYPH_HEIGHT;
    }
    std::string busy;
    append(busy, view.frame_busy);
    append(busy, view.frame_length);
    parts.push_back({{L::TEXT_X, y, SCOPE_WIDTH, BUSY_BAR_HEIGHT},
                     std::move(busy),
                     [&view, y](PanelCanvas& canvas) { paint_busy_bar(view, canvas, y); }});
    y += 16;
    text_line(y, "sound", format("%s, last 40 ms", device_name(view.sound_device)), WHITE);
    y += 20;
    std::string level;
    append(level, view.level);
    add_view(parts.emplace_back(
                 PanelPart{{L::TEXT_X, y, SCOPE_WIDTH + 24, SCOPE_HEIGHT},
                           std::move(level),
                           [&view, y](PanelCanvas& canvas) { paint_scope(view, canvas, y); }}),
             view.scope);
    y += 72;
    if (!view.music) {
        text_line(y, "music", "no player", GREY);
        return;
    }
    const MusicStatus& music = *view.music;
    text_line(y, "music",
              format("order %u, pattern %u, row %u", music.order, music.pattern, music.row), WHITE);
    y += GLYPH_HEIGHT;
    for (int c = 0; c < MusicStatus::CHANNELS; ++c) {
        const MusicStatus::Channel& channel = music.channels[c];
        const std::string effect =
            channel.effect ? format("%c%02X", channel.effect, channel.parameter) : "...";
        text_line(y, "",
                  format("%d  %s  ins %02u  vol %02u  %s", c + 1, note_name(channel.note).c_str(),
                         channel.instrument, channel.volume, effect.c_str()),
                  WHITE);
        y += GLYPH_HEIGHT;
    }
}

void add_parts(const InspectorView& view, const Frame* picture, std::vector<PanelPart>& parts) {
    if (picture) {
        std::string size;
        append(size, picture->width);
        append(size, picture->height);
        add_view(parts.emplace_back(
                     PanelPart{{0, 0, L::PICTURE_WIDTH, L::PICTURE_HEIGHT},
                               std::move(size),
                               [picture](PanelCanvas& canvas) { paint_picture(*picture, canvas); },
                               true}),
                 picture->rgb);
    }

    add_view(
        parts.emplace_back(PanelPart{{L::BEAM_X, 0, L::BEAM_WIDTH, L::PICTURE_HEIGHT},
                                     {},
                                     [&view](PanelCanvas& canvas) { paint_beam(view, canvas); }}),
        view.line_marks);

    // Video memory in its mode's layout and colours, with the part on screen outlined, in bands
    // (a program draws into part of it at a time).
    for (int top = 0; top < L::MEMORY_HEIGHT; top += MEMORY_BAND) {
        const int bottom = std::min(top + MEMORY_BAND, L::MEMORY_HEIGHT);
        add_memory_band_content(
            view, top, bottom,
            parts.emplace_back(PanelPart{{L::MEMORY_X, top, L::MEMORY_WIDTH, bottom - top},
                                         {},
                                         [&view, top, bottom](PanelCanvas& canvas) {
                                             paint_memory_band(view, canvas, top, bottom);
                                         }}));
    }

    std::string changed;
    append(changed, view.dac_changed);
    add_view(parts.emplace_back(
                 PanelPart{{L::MEMORY_X, L::PALETTE_Y, 16 * L::SWATCH, 16 * L::SWATCH},
                           std::move(changed),
                           [&view](PanelCanvas& canvas) { paint_palette(view, canvas); }}),
             view.dac);

    add_figures(view, parts);
}

}  // namespace

const std::vector<Rect>& PanelPainter::paint(const InspectorView& view, const Frame* picture) {
    changed_.clear();
    if (frame_.width != L::WIDTH || frame_.height != L::HEIGHT) {
        frame_ = {.width = L::WIDTH,
                  .height = L::HEIGHT,
                  .rgb = std::vector<uint8_t>(static_cast<size_t>(L::WIDTH) * L::HEIGHT * 3)};
        shown_.clear();
        changed_.push_back({0, 0, L::WIDTH, L::HEIGHT});
    }
    std::vector<PanelPart> parts;
    add_parts(view, picture, parts);
    PanelCanvas canvas(frame_);
    // A part shown before where this one is not (the music's lines) is cleared.
    for (size_t i = parts.size(); i < shown_.size(); ++i) {
        clear(canvas, shown_[i].area);
        changed_.push_back(shown_[i].area);
    }
    shown_.resize(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        Shown& before = shown_[i];
        PanelPart& part = parts[i];
        if (before.area == part.area && shows(before.content, part)) continue;
        if (before.area != part.area && before.area.width > 0) {
            clear(canvas, before.area);
            changed_.push_back(before.area);
        }
        if (!part.covers_area) clear(canvas, part.area);
        canvas.clip_to(part.area);
        part.paint(canvas);
        changed_.push_back(part.area);
        before.area = part.area;
        keep_content(part, before.content);
    }
    return changed_;
}

void paint_inspected_frame(const InspectorView& view, const Frame& picture, Frame& out) {
    PanelPainter painter;
    painter.paint(view, &picture);
    out = painter.release();
}

}  // namespace retrace
