// The web page's entry: the page passes the name of the demo or of a program and the host
// options it took from its address (`zoomer --keys 3:space --max-seconds 2`), and the program
// file it fetched. Runs its programs in the web front end and hands the page the run's report.
// Before the visitor starts a run, the page has the same arguments checked
// (retrace_page_check), so that a mistake in the address shows at once.
#include <emscripten.h>

#include <chrono>
#include <memory>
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

struct PageRun {
    const ProgramSequence* command;
    HostOptions options;
};

// The command and its options; UsageError for anything the page cannot run.
PageRun read_arguments(std::span<const char* const> args) {
    if (args.empty()) throw UsageError("the page named no program");
    const std::string_view name = args.front();
    std::string names(DEMO.name);
    const ProgramSequence* command = name == DEMO.name ? &DEMO : nullptr;
    for (const ProgramSequence& program : SINGLE_PROGRAMS) {
        if (program.name == name) command = &program;
        names += std::string(&program == &SINGLE_PROGRAMS[2] ? " or " : ", ") + program.name;
    }
    if (!command) {
        throw UsageError("there is no program called " + std::string(name) + ": the page runs " +
                         names);
    }
    return {command, parse_host_options(args.subspan(1))};
}

std::vector<uint8_t> page_program_file() {
    std::vector<uint8_t> bytes(retrace_page_program_file_size());
    retrace_page_copy_program_file(bytes.data());
    return bytes;
}

int run_in_page(const ProgramSequence& command, const HostOptions& options) {
    const std::vector<uint8_t> program_file = page_program_file();
    const MachineConfig config = options.machine_config();
    auto machine = std::make_unique<Machine>(config);
    WebFrontEnd front_end(
        *machine, WebRunSetup{.command = &command,
                              .surveyor = RunSurveyor(command.programs, program_file, config),
                              .keys = options.keys,
                              .paced = !options.headless,
                              .filter = options.filter,
                              .from = options.from,
                              .deadline = options.deadline()});
    if (options.inspect) front_end.inspect();

    const auto started = std::chrono::steady_clock::now();
    SequenceEnd end;
    for (;;) {
        if (options.deadline() != NEVER) machine->set_deadline(options.deadline());
        machine->set_observer(&front_end);
        try {
            end = run_in_turn(*machine, command.programs, program_file);
            break;
        } catch (const ReplayRequested& replay) {
            // The visitor went back: the run starts over and runs ahead to the frame sought.
            machine->set_observer(nullptr);
            machine = std::make_unique<Machine>(config);
            front_end.start_over(*machine, replay.target);
        }
    }
    machine->set_observer(nullptr);
    front_end.finish();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

    RunReport report = audit_machine(command.name, end.exit, *machine);
    if (command.programs.size() > 1) report.programs = std::move(end.programs);
    const char* const error = end.exit == RunExit::ERROR ? end.message.c_str() : "";
    retrace_page_finished(to_json(report).c_str(), error, took.count());
    return end.exit == RunExit::ERROR ? 1 : 0;
}

int page_main(int argc, char** argv) {
    PageRun run;
    try {
        run = read_arguments(std::span<const char* const>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        retrace_page_finished("", error.what(), 0);
        return 2;
    }
    return run_in_page(*run.command, run.options);
}

}  // namespace
}  // namespace retrace

// The arguments a line each, as the page would start the run with them: "" when they would
// run, else the error line.
extern "C" EMSCRIPTEN_KEEPALIVE const char* retrace_page_check(const char* argument_lines) {
    static std::string error;
    std::vector<std::string> lines;
    for (std::string_view rest(argument_lines); !rest.empty();) {
        const size_t end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    std::vector<const char*> args;
    for (const std::string& line : lines) args.push_back(line.c_str());
    try {
        retrace::read_arguments(args);
        error.clear();
    } catch (const retrace::UsageError& failure) {
        error = failure.what();
    }
    return error.c_str();
}

int main(int argc, char** argv) {
    return retrace::page_main(argc, argv);
}
