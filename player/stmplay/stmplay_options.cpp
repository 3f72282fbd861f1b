#include "player/stmplay/stmplay_options.h"

#include <string_view>

#include "host/run/argument_reader.h"
#include "host/run/usage_error.h"

namespace retrace {

const char* const STMPLAY_USAGE =
    "usage: stmplay FILE [--wav OUT.wav] [--seconds S] [--rows] [--sound sb|covox]\n"
    "               [--force]\n"
    "Plays an STM module (Scream Tracker 2) with the demo's player on the virtual PC,\n"
    "aloud with a status line of title, order, pattern, row and time; Ctrl-C stops\n"
    "it.\n"
    "\n"
    "options:\n"
    "  --wav OUT.wav    render to an 8-bit mono WAV file instead, as fast as\n"
    "                   possible: one pass of the song, up to where it loops (30\n"
    "                   minutes at most)\n"
    "  --seconds S      stop after S seconds of music instead (played aloud without\n"
    "                   it, the music goes on until Ctrl-C)\n"
    "  --rows           print each row as it is decoded: ORDER PATTERN ROW\n"
    "  --sound sb|covox sound hardware of the virtual PC (default sb: a Sound Blaster\n"
    "                   and the Covox port; covox: the Covox port alone)\n"
    "  --force          play a file whose header is not an STM module's\n"
    "  --help           show this text\n"
    "  --version        show the version\n"
    "\n"
    "exit status:\n"
    "  0  played to the end, or stopped with Ctrl-C\n"
    "  1  the file cannot be read or is not a module, or no sound can be made; one\n"
    "     line on standard error says why\n"
    "  2  a usage error\n";

StmPlayOptions parse_stmplay_options(std::span<const char* const> args) {
    StmPlayOptions options;
    ArgumentReader reader(args);
    while (reader.next()) {
        const std::string_view option = reader.name();
        if (option == "--help" || option == "-h") {
            reader.flag(options.help);
        } else if (option == "--version") {
            reader.flag(options.version);
        } else if (option == "--force") {
            reader.flag(options.force);
        } else if (option == "--rows") {
            reader.flag(options.rows);
        } else if (option == "--wav") {
            reader.path_once(options.wav_path);
        } else if (option == "--seconds") {
            options.duration = reader.positive_seconds();
        } else if (option == "--sound") {
            options.sound = parse_sound_hardware(reader.value(), false);
        } else if (reader.is_option()) {
            reader.reject();
        } else if (!options.module_path.empty()) {
            throw UsageError("one module at a time: " + quoted(option) + " follows " +
                             quoted(options.module_path));
        } else {
            options.module_path = option;
        }
    }
    if (options.module_path.empty() && !options.help && !options.version) {
        throw UsageError("no module file given (usage: stmplay FILE [options], or --help)");
    }
    return options;
}

}  // namespace retrace
