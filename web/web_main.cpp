// The web page's entry: the page passes the name of the demo or of a program and the host
// options it took from its address (`zoomer --keys 3:space --max-seconds 2`), and the program
// file it fetched. Runs its programs in the web front end and hands the page the run's report.
#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "demo/demo.h"
#include "finale/finale.h"
#include "greetings/greetings.h"
#include "host/output/run_report.h"
#include "host/run/options.h"
#include "host/run/program_run.h"
#include "host/run/usage_error.h"
#include "host/web/page_bridge.h"
#include "host/web/web_front_end.h"
#include "zoomer/zoomer.h"

namespace retrace {
namespace {

// The page's programs: the demo, and each part on its own. Every one finds the same program
// file on its drive: the module with finale's archive behind it.
const ProgramSequence SINGLE_PROGRAMS[] = {
    {.name = "greetings", .programs = {&GREETINGS_PROGRAM, 1}},
    {.name = "zoomer", .programs = {&ZOOMER_PROGRAM, 1}},
    {.name = "finale", .programs = {&FINALE_PROGRAM, 1}},
};

const ProgramSequence* command_named(std::string_view name) {
    if (name == DEMO.name) return &DEMO;
    for (const ProgramSequence& command : SINGLE_PROGRAMS) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

std::vector<uint8_t> page_program_file() {
    std::vector<uint8_t> bytes(retrace_page_program_file_size());
    retrace_page_copy_program_file(bytes.data());
    return bytes;
}

int run_in_page(const ProgramSequence& command, const HostOptions& options) {
    const std::vector<uint8_t> program_file = page_program_file();
    Machine machine(options.machine_config());
    WebFrontEnd front_end(machine, scan_codes_for(options.keys), !options.headless, options.filter);
    if (options.inspect) front_end.inspect();
    if (options.deadline() != NEVER) machine.set_deadline(options.deadline());

    const auto started = std::chrono::steady_clock::now();
    machine.set_observer(&front_end);
    SequenceEnd end = run_in_turn(machine, command.programs, program_file);
    machine.set_observer(nullptr);
    front_end.finish();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

    RunReport report = audit_machine(command.name, end.exit, machine);
    if (command.programs.size() > 1) report.programs = std::move(end.programs);
    const char* const error = end.exit == RunExit::ERROR ? end.message.c_str() : "";
    retrace_page_finished(to_json(report).c_str(), error, took.count());
    return end.exit == RunExit::ERROR ? 1 : 0;
}

int page_main(int argc, char** argv) {
    if (argc < 2) {
        retrace_page_finished("", "the page named no program", 0);
        return 2;
    }
    const ProgramSequence* command = command_named(argv[1]);
    if (!command) {
        retrace_page_finished("", (std::string("there is no program called ") + argv[1]).c_str(),
                              0);
        return 2;
    }
    HostOptions options;
    try {
        options = parse_host_options(std::span<const char* const>(argv + 2, argv + argc));
    } catch (const UsageError& error) {
        retrace_page_finished("", error.what(), 0);
        return 2;
    }
    return run_in_page(*command, options);
}

}  // namespace
}  // namespace retrace

int main(int argc, char** argv) {
    return retrace::page_main(argc, argv);
}
