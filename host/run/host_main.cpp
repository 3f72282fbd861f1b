#include "host/run/host_main.h"

#include <iostream>
#include <string>
#include <vector>

#include "host/run/argument_reader.h"
#include "host/run/error_line.h"
#include "host/run/host_help.h"
#include "host/run/options.h"
#include "host/run/output_check.h"
#include "host/run/runner.h"
#include "host/run/self_executable.h"
#include "host/run/usage_error.h"
#include "host/run/version.h"

namespace retrace {

int host_main(const ProgramInfo& program, int argc, char** argv) {
    return host_main(ProgramSequence{.name = program.name,
                                     .programs = {&program, 1},
                                     .summary = program.summary,
                                     .keys = program.keys},
                     argc, argv);
}

int host_main(const ProgramSequence& command, int argc, char** argv) {
    // Help, version and error lines call the program by the name it was started by.
    const std::string name = invoked_name(argc, argv, command.name);
    HostOptions options;
    try {
        options = parse_host_options(arguments_after_program(argc, argv));
        if (options.help) {
            ProgramSequence shown = command;
            shown.name = name.c_str();
            std::cout << host_help(shown);
            return EXIT_STATUS_OK;
        }
        if (options.version) {
            std::cout << version_line(name) << '\n';
            return EXIT_STATUS_OK;
        }
    } catch (const UsageError& error) {
        print_error_line(name, error.what());
        return EXIT_STATUS_USAGE;
    }

    std::vector<uint8_t> program_file;
    try {
        check_outputs_writable(options);
        program_file = read_own_executable();
    } catch (const std::exception& error) {
        print_error_line(name, error.what());
        return EXIT_STATUS_ERROR;
    }
    return run_command(command, options, program_file);
}

}  // namespace retrace
