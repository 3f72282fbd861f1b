#include "host/run/argument_reader.h"

#include "host/run/time_text.h"
#include "host/run/usage_error.h"

namespace retrace {

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

bool ArgumentReader::next() {
    if (next_index_ == args_.size()) return false;
    name_ = args_[next_index_++];
    attached_.reset();
    if (const size_t equals = name_.find('=');
        name_.starts_with("--") && equals != std::string_view::npos) {
        attached_ = name_.substr(equals + 1);
        name_ = name_.substr(0, equals);
    }
    return true;
}

void ArgumentReader::flag(bool& target) const {
    if (attached_) throw UsageError(std::string(name_) + " takes no value");
    target = true;
}

std::string_view ArgumentReader::value() {
    if (attached_) return *attached_;
    if (next_index_ == args_.size()) throw UsageError(std::string(name_) + " needs a value");
    return args_[next_index_++];
}

void ArgumentReader::path_once(std::string& target) {
    if (!target.empty()) throw UsageError(std::string(name_) + " given twice");
    const std::string_view path = value();
    if (path.empty()) throw UsageError(std::string(name_) + ": empty path");
    target = path;
}

Tick ArgumentReader::positive_seconds() {
    const std::string_view text = value();
    const auto ticks = parse_seconds(text);
    if (!ticks) {
        throw UsageError(std::string(name_) + ": " + quoted(text) + " is not a number of seconds");
    }
    if (*ticks == 0) throw UsageError(std::string(name_) + ": must be more than 0");
    return *ticks;
}

void ArgumentReader::reject() const {
    if (is_option()) throw UsageError("unknown option " + quoted(name_));
    throw UsageError("unexpected argument " + quoted(name_));
}

SoundHardware parse_sound_hardware(std::string_view value, bool none_allowed) {
    if (value == "sb") return SoundHardware::SB_AND_COVOX;
    if (value == "covox") return SoundHardware::COVOX_ONLY;
    if (value == "none" && none_allowed) return SoundHardware::NONE;
    throw UsageError("--sound: " + quoted(value) + " is not sb" +
                     (none_allowed ? ", covox or none" : " or covox"));
}

std::string invoked_name(int argc, char** argv, std::string_view own_name) {
    const std::string_view path = argc > 0 && argv[0] ? argv[0] : "";
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    return std::string(name.empty() ? own_name : name);
}

}  // namespace retrace
