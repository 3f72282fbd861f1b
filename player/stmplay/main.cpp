// stmplay: plays an STM module with the demo's player on the virtual PC, aloud or into a WAV.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "host/run/argument_reader.h"
#include "host/run/error_line.h"
#include "host/run/runner.h"
#include "host/run/usage_error.h"
#include "host/run/version.h"
#include "player/stmplay/module_file.h"
#include "player/stmplay/play_session.h"
#include "player/stmplay/stmplay_options.h"

int main(int argc, char** argv) {
    using namespace retrace;
    const std::string name = invoked_name(argc, argv, "stmplay");
    StmPlayOptions options;
    try {
        options = parse_stmplay_options(arguments_after_program(argc, argv));
    } catch (const UsageError& error) {
        print_error_line(name, error.what());
        return EXIT_STATUS_USAGE;
    }
    if (options.help) {
        std::cout << STMPLAY_USAGE;
        return EXIT_STATUS_OK;
    }
    if (options.version) {
        std::cout << version_line(name) << '\n';
        return EXIT_STATUS_OK;
    }

    try {
        const std::vector<uint8_t> module = read_module_file(
            options.module_path, options.force ? HeaderCheck::ANY_FILE : HeaderCheck::MODULE_ONLY);
        if (options.wav_path.empty()) {
            play_aloud(options, module);
        } else {
            render_to_wav(options, module);
        }
    } catch (const std::exception& error) {
        print_error_line(name, error.what());
        return EXIT_STATUS_ERROR;
    }
    return EXIT_STATUS_OK;
}
