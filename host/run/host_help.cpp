#include "host/run/host_help.h"

#include <string_view>

#include "host/run/options.h"
#include "host/window/transport_keys.h"

namespace retrace {
namespace {

constexpr size_t HELP_WIDTH = 80;

// Breaks a paragraph into lines of at most HELP_WIDTH columns at its spaces.
std::string wrapped(std::string_view paragraph) {
    std::string text, line;
    while (!paragraph.empty()) {
        const size_t space = paragraph.find(' ');
        const std::string_view word = paragraph.substr(0, space);
        paragraph = space == std::string_view::npos ? "" : paragraph.substr(space + 1);
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > HELP_WIDTH) {
            text += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(word);
    }
    return line.empty() ? text : text + line + "\n";
}

}  // namespace

std::string host_help(const ProgramSequence& command) {
    std::string text = "usage: " + std::string(command.name) + " [options]\n";
    for (const std::string_view paragraph : {command.summary, command.keys}) {
        text += wrapped(paragraph);
    }
    text += "\n";
    text += HOST_USAGE;
    text +=
        "  --help                 show this text\n"
        "  --version              show the version\n"
        "\n";
    text += machine_usage();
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
