#include "host/run/runner.h"

#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "host/output/recorder.h"
#include "host/run/error_line.h"
#include "host/run/headless_front_end.h"
#include "host/run/key_log.h"
#include "host/run/run_course.h"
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
    const MachineConfig config = options.machine_config();
    auto machine = std::make_unique<Machine>(config);
    std::unique_ptr<DisplayWindow> window;
    std::optional<Recorder> recorder;
    try {
        if (!options.headless) {
            window =
                std::make_unique<DisplayWindow>(command.name, options.scale, options.fullscreen);
        }
        recorder.emplace(options);
        if (options.inspect) recorder->inspect(*machine);
    } catch (const std::exception& error) {
        // No window (or no WAV file): no program starts, but the report still tells.
        return conclude(command, options, *machine, {RunExit::ERROR, error.what(), {}});
    }

    std::unique_ptr<FrontEnd> front_end;
    WindowFrontEnd* window_front_end = nullptr;
    if (window) {
        auto front = std::make_unique<WindowFrontEnd>(
            *machine, *recorder, std::move(window),
            WindowRunSetup{.command = &command,
                           .surveyor = RunSurveyor(command.programs, program_file, config),
                           .keys = options.keys,
                           .filter = options.filter,
                           .from = options.from,
                           .deadline = options.deadline(),
                           .inspect = options.inspect,
                           .look = options.look});
        if (!front->has_sound() && options.sound != SoundHardware::NONE) {
            print_error_line(command.name, "no audio device to play on: the window runs silently");
        }
        window_front_end = front.get();
        front_end = std::move(front);
    } else {
        front_end =
            std::make_unique<HeadlessFrontEnd>(*machine, *recorder, scan_codes_for(options.keys));
    }

    SequenceEnd end;
    for (;;) {
        if (options.deadline() != NEVER) machine->set_deadline(options.deadline());
        machine->set_observer(front_end.get());
        try {
            end = run_in_turn(*machine, command.programs, program_file);
            // The programs ended of themselves: the viewer may still want to go back.
            if (window_front_end &&
                (end.exit == RunExit::TERMINATED || end.exit == RunExit::CTRL_C)) {
                window_front_end->hold_at_end();
            }
            break;
        } catch (const ReplayRequested& replay) {
            // The viewer went back: the run starts over and runs ahead to the frame sought.
            machine->set_observer(nullptr);
            machine = std::make_unique<Machine>(config);
            if (options.inspect) recorder->inspect(*machine);
            window_front_end->start_over(*machine, replay.target);
        }
    }
    machine->set_observer(nullptr);
    front_end->finish();

    try {
        for (const ShotRequest& shot : recorder->finish(*machine)) {
            std::array<char, 96> time{}, end_time{};
            std::snprintf(time.data(), time.size(), "%g", ticks_to_seconds(shot.when));
            std::snprintf(end_time.data(), end_time.size(), "%g", ticks_to_seconds(machine->now()));
            print_error_line(command.name, "--shot " + std::string(time.data()) + ":" + shot.path +
                                               " lies past the end of the run at " +
                                               end_time.data() +
                                               " virtual seconds: it holds the last frame");
        }
        if (!options.save_keys_path.empty()) {
            const KeyLog log =
                window_front_end ? window_front_end->key_log() : KeyLog(options.keys);
            const std::string script = log.script(machine->now());
            write_text_file(options.save_keys_path, script.empty() ? "" : script + "\n");
        }
    } catch (const std::exception& error) {
        end.exit = RunExit::ERROR;
        end.message = error.what();
    }
    return conclude(command, options, *machine, std::move(end));
}

}  // namespace retrace
