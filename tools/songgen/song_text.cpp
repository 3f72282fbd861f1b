/*
 * Turns the song source text into a Song. A fresh SongReader takes the text line by line: each
 * line loses its comment, is split into words and goes to its directive. Channel lines expand
 * definitions, groups and repeats into cells for the open pattern, and any other directive first
 * closes that pattern, moving each written channel's 64 cells into its rows. After the last line
 * the open pattern is closed and the order names become pattern numbers, so an order line may name
 * a pattern defined further down. Errors from a line carry its number; those found after the last
 * line do not.
 */
#include "tools/songgen/song_text.h"

#include <charconv>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/songgen/cell_token.h"
#include "tools/songgen/note_name.h"

namespace retrace::songgen {

namespace {

constexpr size_t TITLE_LENGTH = 20;
constexpr size_t INSTRUMENT_NAME_LENGTH = 12;
constexpr size_t MAX_ORDER_ENTRIES = 127;  // one of the 128 entries must hold the end marker
constexpr size_t MAX_PATTERNS = 99;        // pattern number 99 would read as the end marker
// expand runs at depth 0 for a channel line and one deeper for each $NAME, and throws past 16, so
// a definition that names itself ends in an error rather than endless recursion.
constexpr int MAX_NESTING = 16;

using Words = std::vector<std::string>;

Words split_words(const std::string& line) {
    std::istringstream stream(line);
    Words words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// A comment starts with a word that begins with '#'; the '#' inside "G#4" is a sharp.
std::string without_comment(const std::string& line) {
    // Every '#' is checked in turn, but only one at the start of the line or right after a space
    // or tab cuts it: in "C#4 # lead" the first is kept and the line ends before the second.
    for (size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') return line.substr(0, at);
    }
    return line;
}

// Splits the group brackets off a word: "(kick" -> "(", "kick"; "hat)*4" -> "hat", ")*4".
void split_brackets(std::string word, Words& out) {
    // Each leading '(' becomes its own piece, so "((kick" gives "(", "(", "kick".
    while (word.starts_with("(")) {
        out.push_back("(");
        word.erase(0, 1);
    }
    size_t close = word.find(')');
    // The text before the first ')' is the row token. It is skipped when the word was only
    // brackets or starts with ')', and it is the whole word when there is no ')' (close is npos).
    if (close != 0 && !word.empty()) out.push_back(word.substr(0, close));
    // Each ')' starts a piece that runs to the next ')', keeping a repeat suffix with its bracket:
    // "a))*2" gives "a", ")", ")*2".
    while (close != std::string::npos) {
        const size_t next = word.find(')', close + 1);
        out.push_back(word.substr(close, next - close));
        close = next;
    }
}

// The whole text must be a decimal number of at least 1; "", "0", "2x" and "-1" all throw, naming
// the full word.
int repeat_count(const std::string& text, const std::string& word) {
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || count < 1) {
        throw SongError("bad repeat count in " + word);
    }
    return count;
}

void append_repeated(Words& out, const Words& group, int count) {
    for (int i = 0; i < count; ++i) out.insert(out.end(), group.begin(), group.end());
}

// Holds the state of one parse; read moves the song out, so each reader is used for one source, as
// parse_song does.
class SongReader {
  public:
    Song read(std::string_view source);

  private:
    void read_line(const Words& words);
    void read_instrument(const Words& words);
    void read_channel(int channel, const Words& words);
    void finish_pattern();
    void resolve_order();
    Words expand(const Words& words, int depth) const;

    Song song_;
    // Definitions are kept as written. A later define of the same name replaces the earlier one,
    // and each $NAME is expanded when a channel line uses it, with the definitions known at that
    // moment.
    std::map<std::string, Words> macros_;
    // Names from every order line, in order, resolved only after the whole source is read.
    Words order_names_;
    // The pattern being filled: its rows per channel and each channel's current instrument.
    std::optional<std::array<std::vector<Cell>, CHANNEL_COUNT>> open_cells_;
    // The instrument number each channel's note heads use; 0 means none chosen, and each new
    // pattern resets all four to 0.
    std::array<int, CHANNEL_COUNT> current_instrument_{};
};

Song SongReader::read(std::string_view source) {
    std::istringstream lines{std::string(source)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        try {
            read_line(split_words(without_comment(line)));
        } catch (const SongError& error) {
            throw SongError("line " + std::to_string(number) + ": " + error.what());
        }
    }
    // These run outside the per-line try, so their errors carry no line number; finish_pattern
    // names the pattern instead.
    finish_pattern();
    resolve_order();
    return std::move(song_);
}

void SongReader::read_line(const Words& words) {
    // Blank and comment-only lines return before finish_pattern, so they may sit between a
    // pattern's channel lines.
    if (words.empty()) return;
    const std::string& directive = words[0];
    const Words rest(words.begin() + 1, words.end());
    // Only the single words 1 to 4 are channel lines, mapped to channels 0 to 3; "5" or "12" fall
    // through to unknown directive.
    if (directive.size() == 1 && directive[0] >= '1' && directive[0] <= '4') {
        return read_channel(directive[0] - '1', rest);
    }
    // Any other directive ends the open pattern, so channel lines after, for example, a define
    // throw "outside a pattern".
    finish_pattern();
    if (directive == "title") {
        std::string title;
        // The words are rejoined with single spaces, so runs of spaces in the title collapse
        // before the length check.
        for (const std::string& word : rest) title += (title.empty() ? "" : " ") + word;
        if (title.size() > TITLE_LENGTH) throw SongError("title longer than 20 characters");
        song_.title = title;
    } else if (directive == "instrument") {
        read_instrument(rest);
    } else if (directive == "define") {
        if (rest.empty()) throw SongError("define needs a name");
        macros_[rest[0]] = Words(rest.begin() + 1, rest.end());
    } else if (directive == "pattern") {
        if (rest.size() != 1) throw SongError("pattern needs exactly one name");
        for (const Pattern& pattern : song_.patterns) {
            if (pattern.name == rest[0]) throw SongError("pattern " + rest[0] + " defined twice");
        }
        if (song_.patterns.size() == MAX_PATTERNS) throw SongError("more than 99 patterns");
        // The new pattern's rows start as default cells, which is what a channel that gets no line
        // keeps.
        song_.patterns.push_back(Pattern{rest[0]});
        open_cells_.emplace();
        current_instrument_ = {};
    } else if (directive == "order") {
        order_names_.insert(order_names_.end(), rest.begin(), rest.end());
    } else {
        throw SongError("unknown directive " + directive);
    }
}

void SongReader::read_instrument(const Words& words) {
    // words[0] is the name, words[1] the kind, and every later word a key=value setting.
    if (words.size() < 2) throw SongError("instrument needs a name and a kind");
    const std::string& name = words[0];
    if (name.size() > INSTRUMENT_NAME_LENGTH) throw SongError("instrument name longer than 12");
    // A lower-case first letter keeps an instrument name from reading as an upper-case note name
    // such as C-4.
    if (!name.empty() && (name[0] < 'a' || name[0] > 'z')) {
        throw SongError("instrument names start with a lower-case letter: " + name);
    }
    // find_instrument's result serves as a truth value here: nonzero means the name is already
    // taken.
    if (find_instrument(name, song_.instruments)) throw SongError(name + " defined twice");
    if (song_.instruments.size() == INSTRUMENT_COUNT) throw SongError("more than 31 instruments");
    std::map<std::string, std::string> settings;
    for (size_t i = 2; i < words.size(); ++i) {
        const size_t equals = words[i].find('=');
        if (equals == std::string::npos) throw SongError("expected key=value: " + words[i]);
        // A repeated key keeps its last value, and the value after '=' may be empty.
        settings[words[i].substr(0, equals)] = words[i].substr(equals + 1);
    }
    // Built with the struct's defaults, which the recipe's settings then overwrite below.
    Instrument instrument{name, MAX_VOLUME, 32, 0x20, Recipe(words[1], std::move(settings))};
    try {
        const Recipe& recipe = instrument.recipe;
        instrument.default_volume = static_cast<uint8_t>(recipe.integer("volume", 64, 0, 64));
        instrument.cycle = recipe.integer("cycle", 32, 16, 256);
        // A cycle inside the range that is not a power of two, such as 48, is rejected here.
        if (!is_supported_cycle(instrument.cycle)) throw SongError("cycle is a power of two");
        const std::string hit = recipe.word("note", "");
        if (!hit.empty()) {
            // The note is a concert-pitch name turned into the module note for this cycle:
            // note=C-4 (semitone 48) gives 0x20 with cycle 32 and 0x30 with cycle 64.
            const auto concert = parse_note_name(hit);
            if (!concert) throw SongError("note=" + hit + " is not a note name");
            instrument.hit_note = module_note(*concert, instrument.cycle);
        }
    } catch (const SongError& error) {
        throw SongError("instrument " + name + ": " + error.what());
    }
    song_.instruments.push_back(std::move(instrument));
}

void SongReader::read_channel(int channel, const Words& words) {
    if (!open_cells_) throw SongError("channel rows outside a pattern");
    // Every expanded token but @NAME is one row. A line may hold any number of rows and several
    // lines for one channel append; the count of 64 is checked only when the pattern closes.
    for (const std::string& token : expand(words, 0)) {
        if (token.starts_with("@")) {
            current_instrument_[channel] = find_instrument(token.substr(1), song_.instruments);
            if (!current_instrument_[channel]) throw SongError("unknown instrument " + token);
            continue;
        }
        (*open_cells_)[channel].push_back(
            parse_cell(token, song_.instruments, current_instrument_[channel]));
    }
}

// groups is a stack: groups[0] collects the result, each '(' pushes a new group and each ')' pops
// one and appends it, repeated, to the group below. "(kick hat)*2 snare" gives kick hat kick hat
// snare.
Words SongReader::expand(const Words& words, int depth) const {
    if (depth > MAX_NESTING) throw SongError("definitions nest too deeply (a loop?)");
    Words pieces;
    for (const std::string& word : words) split_brackets(word, pieces);
    std::vector<Words> groups(1);
    for (const std::string& piece : pieces) {
        // Bar lines are dropped wherever they stand, inside groups and definitions too.
        if (piece == "|") continue;
        if (piece == "(") {
            groups.emplace_back();
        } else if (piece.starts_with(")")) {
            if (groups.size() == 1) throw SongError("')' without '('");
            // Only ")" or ")*N" may close a group, so ")x" throws.
            if (piece != ")" && !piece.starts_with(")*")) throw SongError("bad group end " + piece);
            const int count = piece == ")" ? 1 : repeat_count(piece.substr(2), piece);
            const Words group = std::move(groups.back());
            groups.pop_back();
            append_repeated(groups.back(), group, count);
        } else if (piece.starts_with("$")) {
            const auto macro = macros_.find(piece.substr(1));
            if (macro == macros_.end()) throw SongError("undefined " + piece);
            // A definition is expanded on its own, so its brackets must balance inside it. "$x*2"
            // looks up the name "x*2", while "($x)*2" repeats the definition.
            append_repeated(groups.back(), expand(macro->second, depth + 1), 1);
        } else {
            // The token is cut at its first '*', so "kick*4" gives four kick rows; without a '*',
            // substr(0, npos) keeps the whole word.
            const size_t star = piece.find('*');
            const int count =
                star == std::string::npos ? 1 : repeat_count(piece.substr(star + 1), piece);
            append_repeated(groups.back(), {piece.substr(0, star)}, count);
        }
    }
    // An unclosed '(' anywhere in the line throws here.
    if (groups.size() != 1) throw SongError("'(' without ')'");
    return groups[0];
}

void SongReader::finish_pattern() {
    if (!open_cells_) return;
    Pattern& pattern = song_.patterns.back();
    // Cells are kept per channel while reading and copied here into the row-major
    // rows[row][channel].
    for (int channel = 0; channel < CHANNEL_COUNT; ++channel) {
        const std::vector<Cell>& cells = (*open_cells_)[channel];
        // A channel with no rows keeps its default cells; one that has any rows needs exactly 64.
        if (cells.empty()) continue;
        if (cells.size() != ROWS_PER_PATTERN) {
            throw SongError("pattern " + pattern.name + " channel " + std::to_string(channel + 1) +
                            " has " + std::to_string(cells.size()) + " rows, not 64");
        }
        for (int row = 0; row < ROWS_PER_PATTERN; ++row) pattern.rows[row][channel] = cells[row];
    }
    open_cells_.reset();
}

void SongReader::resolve_order() {
    // At most 127 names fit, so the module's order list keeps room for the end marker.
    if (order_names_.empty()) throw SongError("the song has no order list");
    if (order_names_.size() > MAX_ORDER_ENTRIES) throw SongError("more than 127 order entries");
    // Each name becomes the index, counted from 0, of the pattern with that name. Names may
    // repeat, and every index fits a byte because there are at most 99 patterns.
    for (const std::string& name : order_names_) {
        size_t number = 0;
        while (number < song_.patterns.size() && song_.patterns[number].name != name) ++number;
        if (number == song_.patterns.size()) throw SongError("order names unknown pattern " + name);
        song_.order.push_back(static_cast<uint8_t>(number));
    }
}

}  // namespace

// A new reader for each call, so no definitions, instruments or patterns carry over from one
// source to the next.
Song parse_song(std::string_view source) {
    return SongReader().read(source);
}

}  // namespace retrace::songgen
