#include "host/run/key_script_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "host/run/argument_reader.h"
#include "host/run/usage_error.h"

namespace retrace {
namespace {

// The file's lines joined by commas, empty lines and line ends left out.
std::string script_in_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw UsageError("--keys: cannot read " + retrace::quoted(path) + ": " +
                         std::strerror(errno));
    }
    std::string script;
    std::string line;
    while (std::getline(file, line)) {
        if (line.ends_with('\r')) line.pop_back();
        if (line.empty()) continue;
        if (!script.empty()) script += ',';
        script += line;
    }
    if (file.bad()) throw UsageError("--keys: cannot read " + retrace::quoted(path));
    return script;
}

}  // namespace

std::vector<ScriptedKey> parse_keys_argument(std::string_view value) {
    if (!value.starts_with('@')) return parse_key_script(value);
    const std::string script = script_in_file(std::string(value.substr(1)));
    // A saved run in which no key was typed.
    if (script.empty()) return {};
    return parse_key_script(script);
}

}  // namespace retrace
