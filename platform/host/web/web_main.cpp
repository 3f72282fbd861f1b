// The web page's entry: the page passes the program's name and the host options it took from
// its address (`zoomer --keys 3:space --max-seconds 2`), and the program file it fetched. Runs
// the program in the web front end and hands the page the run's report.
#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "finale/finale.h"
#include "greetings/greetings.h"
#include "platform/host/options.h"
#include "platform/host/program_run.h"
#include "platform/host/run_report.h"
#include "platform/host/usage_error.h"
#include "platform/host/web/page_bridge.h"
#include "platform/host/web/web_front_end.h"
#include "zoomer/zoomer.h"

namespace retrace {
namespace {

// Every program shares the one module, so each finds the same program file on its drive: the
// module with finale's archive behind it.
constexpr ProgramInfo PROGRAMS[] = {
    {.name = "greetings", .dos_name = "GREETING.EXE", .run = &run_greetings},
    {.name = "zoomer", .dos_name = "ZOOMER.EXE", .run = &run_zoomer},
    {.name = "finale", .dos_name = "FINALE.EXE", .run = &run_finale},
};

const ProgramInfo* program_named(std::string_view name) {
    for (const ProgramInfo& program : PROGRAMS) {
        if (program.name == name) return &program;
    }
    return nullptr;
}

std::vector<uint8_t> page_program_file() {
    std::vector<uint8_t> bytes(retrace_page_program_file_size());
    retrace_page_copy_program_file(bytes.data());
    return bytes;
}

int run_in_page(const ProgramInfo& program, const HostOptions& options) {
    const std::vector<uint8_t> program_file = page_program_file();
    Machine machine(MachineConfig{.sound = options.sound,
                                  .program_dos_name = program.dos_name,
                                  .program_file = program_file});
    WebFrontEnd front_end(machine, scan_codes_for(options.keys), !options.headless, options.filter);
    if (options.deadline() != NEVER) machine.set_deadline(options.deadline());

    const auto started = std::chrono::steady_clock::now();
    machine.set_observer(&front_end);
    const RunEnd end = run_until_end(program, machine);
    machine.set_observer(nullptr);
    front_end.finish();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

    const std::string report = to_json(audit_machine(program.name, end.exit, machine));
    const char* const error = end.exit == RunExit::ERROR ? end.message.c_str() : "";
    retrace_page_finished(report.c_str(), error, took.count());
    return end.exit == RunExit::ERROR ? 1 : 0;
}

int page_main(int argc, char** argv) {
    if (argc < 2) {
        retrace_page_finished("", "the page named no program", 0);
        return 2;
    }
    const ProgramInfo* program = program_named(argv[1]);
    if (!program) {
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
    return run_in_page(*program, options);
}

}  // namespace
}  // namespace retrace

int main(int argc, char** argv) {
    return retrace::page_main(argc, argv);
}
