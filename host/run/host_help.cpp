#include "host/run/host_help.h"

#include <string_view>

#include "host/run/options.h"
#include "host/window/transport_keys.h"

namespace retrace {

std::string host_help(const ProgramSequence& command) {
    std::string text = "usage: " + std::string(command.name) + " [options]\n";
    for (const std::string_view line : {command.summary, command.keys}) {
        if (!line.empty()) text += std::string(line) + "\n";
    }
    text += "\n";
    text += HOST_USAGE;
    text +=
        "  --help                 show this text\n"
        "  --version              show the version\n"
        "\n";
    text += TRANSPORT_HELP;
    text +=
        "\n"
        "exit status:\n";
    text += command.programs.size() > 1 ? "  0  every program ended through DOS"
                                        : "  0  the program ended through DOS";
    text +=
        ", or the window was closed (or Ctrl-C)\n"
        "  1  a run-time error, told in one line on standard error\n"
        "  2  a usage error\n"
        "  3  the time of --max-seconds ran out\n";
    return text;
}

}  // namespace retrace
