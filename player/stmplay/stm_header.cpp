#include "player/stmplay/stm_header.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "player/stm_format.h"

namespace retrace {
namespace {

// The tags that STM files carry: the tracker's own (in both spellings it used) and those of
// the converters and editors that saved STM modules.
constexpr std::array<std::string_view, 5> KNOWN_TAGS{SCREAM_TRACKER_TAG, "!SCREAM!", "BMOD2STM",
                                                     "WUZAMOD!", "SWavePro"};

// The tag as text for a message: printable characters kept, others as '?'.
std::string printable(std::span<const uint8_t> bytes) {
    std::string text;
    for (const uint8_t byte : bytes) text += byte >= 0x20 && byte < 0x7F ? char(byte) : '?';
    return text;
}

}  // namespace

std::optional<std::string> not_a_module_because(std::span<const uint8_t> file) {
    const auto tag = file.subspan(TRACKER_TAG_OFFSET, TRACKER_TAG_LENGTH);
    const std::string_view tag_text(reinterpret_cast<const char*>(tag.data()), tag.size());
    if (std::find(KNOWN_TAGS.begin(), KNOWN_TAGS.end(), tag_text) == KNOWN_TAGS.end()) {
        return "no STM tracker tag at byte 20 ('" + printable(tag) + "')";
    }
    if (file[FILE_MARK_OFFSET] != FILE_MARK) return "no 0x1A mark at byte 28";
    if (file[FILE_TYPE_OFFSET] != FILE_TYPE_MODULE) {
        return "file type " + std::to_string(file[FILE_TYPE_OFFSET]) + ", not 2 (a module)";
    }
    return std::nullopt;
}

std::string song_title(std::span<const uint8_t> file) {
    const auto name = file.first(SONG_NAME_LENGTH);
    std::string title = printable({name.begin(), std::find(name.begin(), name.end(), 0)});
    title.erase(title.find_last_not_of(' ') + 1);
    return title;
}

}  // namespace retrace
