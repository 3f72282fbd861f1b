#include "host/run/runner.h"

#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "host/output/recorder.h"
#include "host/run/error_line.h"
#include "host/run/headless_front_end.h"
#include "host/window/window_front_end.h"

namespace retrace {
namespace {

int exit_status(RunExit exit) {
    switch (exit) {
        case RunExit::TERMINATED:
        case RunExit::CTRL_C:
        case RunExit::CLOSED:
            return EXIT_STATUS_OK;
        case RunExit::TIMEOUT:
            return EXIT_STATUS_TIMEOUT;
        case RunExit::ERROR:
            return EXIT_STATUS_ERROR;
    }
    return EXIT_STATUS_ERROR;
}

// Writes the report, says how a run that did not end well ended, and gives its exit status.
// A command of several programs reports each of them too.
int conclude(const ProgramSequence& command, const HostOptions& options, Machine& machine,
             SequenceEnd end) {
    if (!options.report_path.empty()) {
        try {
            RunReport report = audit_machine(command.name, end.exit, machine);
            if (command.programs.size() > 1) report.programs = std::move(end.programs);
            write_text_file(options.report_path, to_json(report));
        } catch (const std::exception& error) {
            if (end.exit != RunExit::ERROR) end = {RunExit::ERROR, error.what(), {}};
        }
    }
    if (end.exit == RunExit::ERROR) print_error_line(command.name, end.message);
    if (end.exit == RunExit::TIMEOUT) {
        std::array<char, 64> line{};
        std::snprintf(line.data(), line.size(), "stopped at the time limit of %g virtual seconds",
                      ticks_to_seconds(machine.now()));
        print_error_line(command.name, line.data());
    }
    return exit_status(end.exit);
}

}  // namespace

int run_command(const ProgramSequence& command, const HostOptions& options,
                std::span<const uint8_t> program_file) {
    Machine machine(options.machine_config());
    std::unique_ptr<DisplayWindow> window;
    std::optional<Recorder> recorder;
    try {
        if (!options.headless) {
            window =
                std::make_unique<DisplayWindow>(command.name, options.scale, options.fullscreen);
        }
        recorder.emplace(options);
        if (options.inspect) recorder->inspect(machine);
    } catch (const std::exception& error) {
        // No window (or no WAV file): no program starts, but the report still tells.
        return conclude(command, options, machine, {RunExit::ERROR, error.what(), {}});
    }

    const std::vector<TimedScanCode> keys = scan_codes_for(options.keys);
    std::unique_ptr<FrontEnd> front_end;
    if (window) {
        auto window_front_end = std::make_unique<WindowFrontEnd>(
            machine, *recorder, std::move(window), keys, options.filter);
        if (!window_front_end->has_sound() && options.sound != SoundHardware::NONE) {
            print_error_line(command.name, "no audio device to play on: the window runs silently");
        }
        front_end = std::move(window_front_end);
    } else {
        front_end = std::make_unique<HeadlessFrontEnd>(machine, *recorder, keys);
    }
    if (options.deadline() != NEVER) machine.set_deadline(options.deadline());

    machine.set_observer(front_end.get());
    SequenceEnd end = run_in_turn(machine, command.programs, program_file);
    machine.set_observer(nullptr);
    front_end->finish();

    try {
        for (const ShotRequest& shot : recorder->finish(machine)) {
            std::array<char, 96> time{}, end_time{};
            std::snprintf(time.data(), time.size(), "%g", ticks_to_seconds(shot.when));
            std::snprintf(end_time.data(), end_time.size(), "%g", ticks_to_seconds(machine.now()));
            print_error_line(command.name, "--shot " + std::string(time.data()) + ":" + shot.path +
                                               " lies past the end of the run at " +
                                               end_time.data() +
                                               " virtual seconds: it holds the last frame");
        }
    } catch (const std::exception& error) {
        end.exit = RunExit::ERROR;
        end.message = error.what();
    }
    return conclude(command, options, machine, std::move(end));
}

}  // namespace retrace
