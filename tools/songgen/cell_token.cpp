/*
 * Parses one channel's cell token from the song source into a Cell. The head, before the first
 * comma, gives a note on the channel's current instrument, an instrument at its hit note, or "."
 * for nothing. Each comma-separated modifier after it sets the volume or the row's single command.
 * The helpers check numbers against inclusive ranges and throw SongError with the whole token in
 * the message. A prefix table covers the numeric commands; break and the volume slide are tested
 * before it, and the plain volume after it.
 */
#include "tools/songgen/cell_token.h"

#include <charconv>
#include <string>

#include "tools/songgen/note_name.h"

namespace retrace::songgen {

namespace {

// Every error names the full token, so a bad modifier is reported with the head it came with.
SongError bad_token(std::string_view token, const std::string& why) {
    return SongError("row " + std::string(token) + ": " + why);
}

// The whole of `digits` as a number from `low` to `high` in `base`, or -1.
int read_number(std::string_view digits, int low, int high, int base = 10) {
    int value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // Empty digits, a parse failure or trailing characters such as "12x" all give -1, as does an
    // in-range-looking "-3" once the range check runs.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return -1;
    return value >= low && value <= high ? value : -1;
}

// One modifier word: the text prefix, the command it sets, and the inclusive range and base of the
// number that follows the prefix.
struct CommandWord {
    std::string_view prefix;
    RowCommand command;
    int low, high, base;
};

// Tried in order by prefix, after "vs+"/"vs-" and before the bare "v", so "vs+2" never reaches the
// volume check.
constexpr CommandWord COMMAND_WORDS[] = {
    {"speed", RowCommand::SET_SPEED, 1, 255, 10},
    {"jump", RowCommand::POSITION_JUMP, 0, 127, 10},
    {"up", RowCommand::PORTAMENTO_UP, 1, 255, 10},
    {"down", RowCommand::PORTAMENTO_DOWN, 1, 255, 10},
    {"arp", RowCommand::ARPEGGIO, 0x01, 0xFF, 16},
};

// A second command in one token throws; volume is not a command, so "v40" can join any one
// command.
void set_command(Cell& cell, RowCommand command, int parameter, std::string_view token) {
    if (cell.command != RowCommand::NONE) throw bad_token(token, "one command per row");
    cell.command = command;
    cell.parameter = static_cast<uint8_t>(parameter);
}

void apply_modifier(Cell& cell, std::string_view modifier, std::string_view token) {
    if (modifier == "break") return set_command(cell, RowCommand::PATTERN_BREAK, 0, token);
    if (modifier.starts_with("vs+") || modifier.starts_with("vs-")) {
        const int step = read_number(modifier.substr(3), 1, 15);
        if (step < 0) throw bad_token(token, "a volume slide moves by 1 to 15 per tick");
        // Up slides put the step in the high nibble and down slides in the low one: "vs+2" stores
        // 0x20, "vs-3" stores 0x03.
        return set_command(cell, RowCommand::VOLUME_SLIDE, modifier[2] == '+' ? step << 4 : step,
                           token);
    }
    for (const CommandWord& word : COMMAND_WORDS) {
        if (!modifier.starts_with(word.prefix)) continue;
        const std::string_view digits = modifier.substr(word.prefix.size());
        // Hex parameters must be exactly two digits: "arp37" stores 0x37, while "arp3" is rejected
        // even though 3 is in range.
        if (word.base == 16 && digits.size() != 2) throw bad_token(token, "two hex digits");
        const int parameter = read_number(digits, word.low, word.high, word.base);
        if (parameter < 0) {
            throw bad_token(token, std::string(word.prefix) + " takes " + std::to_string(word.low) +
                                       " to " + std::to_string(word.high));
        }
        return set_command(cell, word.command, parameter, token);
    }
    // Reached only when no table prefix matched, so "v" here is always a plain volume.
    if (modifier.starts_with("v")) {
        const int volume = read_number(modifier.substr(1), 0, MAX_VOLUME);
        if (volume < 0) throw bad_token(token, "volume 0 to 64");
        cell.volume = static_cast<uint8_t>(volume);
        return;
    }
    // An empty modifier, as left by a trailing comma, also ends here.
    throw bad_token(token, "unknown modifier " + std::string(modifier));
}

}  // namespace

// Numbers are 1-based in list order; with duplicate names the first one wins, and 0 means no
// match.
int find_instrument(std::string_view name, const std::vector<Instrument>& instruments) {
    for (size_t i = 0; i < instruments.size(); ++i) {
        if (instruments[i].name == name) return static_cast<int>(i) + 1;
    }
    return 0;
}

Cell parse_cell(std::string_view token, const std::vector<Instrument>& instruments,
                int current_instrument) {
    // Without a comma, find gives npos, so the head is the whole token and the modifier loop below
    // never runs.
    const size_t comma = token.find(',');
    const std::string_view head = token.substr(0, comma);
    Cell cell;
    // Note names are tried first, so an instrument named like a note, such as "C-4", cannot be
    // reached by its name.
    if (const auto concert = parse_note_name(head)) {
        if (current_instrument == 0) throw bad_token(token, "no instrument chosen with @name");
        cell.instrument = static_cast<uint8_t>(current_instrument);
        // current_instrument must not exceed the number of instruments; module_note throws when
        // the pitch lies outside the five octaves.
        cell.note = module_note(*concert, instruments[current_instrument - 1].cycle);
    } else if (const int hit = find_instrument(head, instruments)) {
        cell.instrument = static_cast<uint8_t>(hit);
        cell.note = instruments[hit - 1].hit_note;
    } else if (head != ".") {
        throw bad_token(token, "expected '.', a note or an instrument name");
    }
    // Each pass takes the text from one comma to the next or to the end: "E-5,v40,up6" gives
    // "v40", then "up6".
    for (size_t start = comma; start != std::string_view::npos;) {
        const size_t next = token.find(',', start + 1);
        apply_modifier(cell, token.substr(start + 1, next - start - 1), token);
        start = next;
    }
    return cell;
}

}  // namespace retrace::songgen
