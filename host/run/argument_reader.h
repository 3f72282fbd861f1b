// Walks a command line of `--option value`, `--option=value`, flags and bare arguments, and
// turns each kind of mistake into a UsageError that names the bad part.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/machine.h"

namespace retrace {

class ArgumentReader {
  public:
    explicit ArgumentReader(std::span<const char* const> args) : args_(args) {}

    // Moves to the next argument; false when none is left.
    bool next();
    // The current argument, without an attached "=value".
    std::string_view name() const { return name_; }
    bool is_option() const { return name_.starts_with("-"); }

    // The current option is a flag: sets `target`, refusing an attached value.
    void flag(bool& target) const;
    // The current option's value: attached after '=' or the next argument.
    std::string_view value();
    // A path given at most once and never empty.
    void path_once(std::string& target);
    // Decimal seconds, more than 0, as master ticks.
    Tick positive_seconds();
    [[noreturn]] void reject() const;  // an unknown option or an unexpected argument

  private:
    std::span<const char* const> args_;
    size_t next_index_ = 0;
    std::string_view name_;
    std::optional<std::string_view> attached_;
};

// The arguments after the program's name, as main receives them.
inline std::span<const char* const> arguments_after_program(int argc, char** argv) {
    return {argv + 1, argc > 1 ? static_cast<size_t>(argc - 1) : 0};
}

// The name the program was started by, as its messages call it: the last part of argv[0]
// (`retrace-zoomer` when installed, `zoomer` in the build tree), or `own_name` without one.
std::string invoked_name(int argc, char** argv, std::string_view own_name);

std::string quoted(std::string_view text);
// `sb`, `covox` and, where `none_allowed`, `none`.
SoundHardware parse_sound_hardware(std::string_view value, bool none_allowed);

}  // namespace retrace
