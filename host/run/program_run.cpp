#include "host/run/program_run.h"

#include <exception>

namespace retrace {

RunEnd run_until_end(const ProgramInfo& program, Machine& machine) {
    try {
        program.run(machine);
        return {RunExit::ERROR, "the program returned without terminating through DOS"};
    } catch (const ProgramTerminated&) {
        const bool ctrl_c = machine.dos().exit_type() == Dos::ExitType::CTRL_C;
        return {ctrl_c ? RunExit::CTRL_C : RunExit::TERMINATED, {}};
    } catch (const RunStopped& stop) {
        return {stop.reason == RunStopped::Reason::TIMEOUT ? RunExit::TIMEOUT : RunExit::CLOSED,
                {}};
    } catch (const ReplayRequested&) {
        throw;
    } catch (const std::exception& error) {
        return {RunExit::ERROR, error.what()};
    } catch (...) {
        return {RunExit::ERROR, "the program stopped with an unknown exception"};
    }
}

const ProgramInfo& program_on_screen(const ProgramSequence& command, Machine& machine) {
    const ProgramInfo* on_screen = &command.programs.front();
    for (const ProgramInfo& program : command.programs) {
        if (machine.dos().file_exists(program.dos_name)) on_screen = &program;
    }
    return *on_screen;
}

SequenceEnd run_in_turn(Machine& machine, std::span<const ProgramInfo> programs,
                        std::span<const uint8_t> program_file) {
    SequenceEnd end;
    for (const ProgramInfo& program : programs) {
        machine.start_program(program.dos_name, program_file);
        const RunEnd ran = run_until_end(program, machine);
        end.programs.push_back(audit_program(program.name, ran.exit, machine));
        end.exit = ran.exit;
        if (!ended_through_dos(ran.exit)) {
            // Among several programs, the error line names the one that failed.
            end.message =
                programs.size() > 1 ? std::string(program.name) + ": " + ran.message : ran.message;
            break;
        }
    }
    return end;
}

}  // namespace retrace
