#include "platform/host/program_run.h"

#include <exception>

namespace retrace {

RunEnd run_until_end(const ProgramInfo& program, Machine& machine) {
    try {
        program.run(machine);
        return {RunExit::ERROR, "the program returned without terminating through DOS"};
    } catch (const ProgramTerminated&) {
        return {RunExit::TERMINATED, {}};
    } catch (const RunStopped& stop) {
        return {stop.reason == RunStopped::Reason::TIMEOUT ? RunExit::TIMEOUT : RunExit::CLOSED,
                {}};
    } catch (const std::exception& error) {
        return {RunExit::ERROR, error.what()};
    } catch (...) {
        return {RunExit::ERROR, "the program stopped with an unknown exception"};
    }
}

}  // namespace retrace
