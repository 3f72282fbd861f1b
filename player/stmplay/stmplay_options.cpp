#include "player/stmplay/stmplay_options.h"

#include <string_view>

#include "platform/host/argument_reader.h"
#include "platform/host/usage_error.h"

namespace retrace {

const char* const STMPLAY_USAGE =
    "usage: stmplay FILE [--wav OUT.wav] [--seconds S] [--rows] [--sound sb|covox]\n"
    "Plays an STM module with the demo's player on the virtual PC.\n"
    "  --wav OUT.wav    render to an 8-bit mono WAV file instead, as fast as possible\n"
    "  --seconds S      stop after S seconds of music (a WAV render defaults to 60;\n"
    "                   played aloud, the music goes on until Ctrl-C)\n"
    "  --rows           print each row as it is decoded: ORDER PATTERN ROW\n"
    "  --sound sb|covox sound hardware of the virtual PC (default sb: a Sound Blaster\n"
    "                   and the Covox port; covox: the Covox port alone)\n";

StmPlayOptions parse_stmplay_options(std::span<const char* const> args) {
    StmPlayOptions options;
    ArgumentReader reader(args);
    while (reader.next()) {
        const std::string_view option = reader.name();
        if (option == "--help" || option == "-h") {
            reader.flag(options.help);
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
    if (options.module_path.empty() && !options.help) {
        throw UsageError("no module file given (usage: stmplay FILE [options], or --help)");
    }
    return options;
}

}  // namespace retrace
