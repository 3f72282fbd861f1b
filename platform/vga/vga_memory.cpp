// The CPU's view of video memory: the graphics window at A000 (chain-4 or planar, filtered by
// the map mask) and the text cells that the BIOS reads and writes.
#include "platform/vga/vga.h"

namespace retrace {
namespace {

constexpr uint8_t SEQ_MAP_MASK = 0x02;
constexpr uint8_t SEQ_MEMORY_MODE = 0x04;
constexpr uint8_t MEMORY_MODE_CHAIN_4 = 0x08;
constexpr uint8_t GC_READ_MAP_SELECT = 0x04;
constexpr uint8_t GC_MISCELLANEOUS = 0x06;
constexpr int TEXT_COLUMNS = 80, TEXT_ROWS = 25;
constexpr int CHARACTER_PLANE = 0, ATTRIBUTE_PLANE = 1;

}  // namespace

bool Vga::window_at_a000() const {
    // Memory map select: 0 (A000, 128 KB) or 1 (A000, 64 KB); 2 and 3 map B000 and B800.
    return ((graphics_[GC_MISCELLANEOUS] >> 2) & 3) <= 1;
}

template <class ByteAt>
void Vga::write_run(uint16_t offset, size_t count, ByteAt byte_at) {
    if (!window_at_a000()) return;
    const uint8_t map_mask = sequencer_[SEQ_MAP_MASK];
    if (sequencer_[SEQ_MEMORY_MODE] & MEMORY_MODE_CHAIN_4) {
        for (size_t i = 0; i < count; ++i, ++offset) {
            const int plane = offset & 3;
            if (map_mask & (1 << plane)) planes_[plane][offset >> 2] = byte_at(i);
        }
        return;
    }
    for (size_t i = 0; i < count; ++i, ++offset) {
        const uint8_t value = byte_at(i);
        for (int plane = 0; plane < 4; ++plane) {
            if (map_mask & (1 << plane)) planes_[plane][offset] = value;
        }
    }
}

void Vga::write_memory(uint16_t offset, uint8_t value) {
    fill_memory_run(offset, value, 1);
}

void Vga::write_memory_run(uint16_t offset, const uint8_t* bytes, size_t count) {
    write_run(offset, count, [bytes](size_t i) { return bytes[i]; });
}

void Vga::fill_memory_run(uint16_t offset, uint8_t value, size_t count) {
    write_run(offset, count, [value](size_t) { return value; });
}

uint8_t Vga::read_memory(uint16_t offset) {
    if (!window_at_a000()) return 0xFF;
    if (sequencer_[SEQ_MEMORY_MODE] & MEMORY_MODE_CHAIN_4) return planes_[offset & 3][offset >> 2];
    return planes_[graphics_[GC_READ_MAP_SELECT] & 3][offset];
}

void Vga::write_text_cell(int column, int row, uint8_t character, uint8_t attribute) {
    if (column < 0 || column >= TEXT_COLUMNS || row < 0 || row >= TEXT_ROWS) return;
    const int cell = row * TEXT_COLUMNS + column;
    planes_[CHARACTER_PLANE][cell] = character;
    planes_[ATTRIBUTE_PLANE][cell] = attribute;
}

uint8_t Vga::text_character(int column, int row) const {
    if (column < 0 || column >= TEXT_COLUMNS || row < 0 || row >= TEXT_ROWS) return 0;
    return planes_[CHARACTER_PLANE][row * TEXT_COLUMNS + column];
}

}  // namespace retrace
