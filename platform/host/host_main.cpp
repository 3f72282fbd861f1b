#include "platform/host/host_main.h"

#include <iostream>
#include <vector>

#include "platform/host/argument_reader.h"
#include "platform/host/error_line.h"
#include "platform/host/host_help.h"
#include "platform/host/options.h"
#include "platform/host/output_check.h"
#include "platform/host/runner.h"
#include "platform/host/self_executable.h"
#include "platform/host/usage_error.h"
#include "platform/host/version.h"

namespace retrace {

int host_main(const ProgramInfo& program, int argc, char** argv) {
    return host_main(ProgramSequence{.name = program.name,
                                     .programs = {&program, 1},
                                     .summary = program.summary,
                                     .keys = program.keys},
                     argc, argv);
}

int host_main(const ProgramSequence& command, int argc, char** argv) {
    HostOptions options;
    try {
        options = parse_host_options(arguments_after_program(argc, argv));
        if (options.help) {
            std::cout << host_help(command);
            return EXIT_STATUS_OK;
        }
        if (options.version) {
            std::cout << version_line(command.name) << '\n';
            return EXIT_STATUS_OK;
        }
        check_outputs_writable(options);
    } catch (const UsageError& error) {
        print_error_line(command.name, error.what());
        return EXIT_STATUS_USAGE;
    }

    std::vector<uint8_t> program_file;
    try {
        program_file = read_own_executable();
    } catch (const std::exception& error) {
        print_error_line(command.name, error.what());
        return EXIT_STATUS_ERROR;
    }
    return run_command(command, options, program_file);
}

}  // namespace retrace
