#include "host/output/run_report.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace retrace {
namespace {

const char* exit_name(RunExit exit) {
    switch (exit) {
        case RunExit::TERMINATED:
            return "terminated";
        case RunExit::CTRL_C:
            return "ctrl_c";
        case RunExit::TIMEOUT:
            return "timeout";
        case RunExit::CLOSED:
            return "closed";
        case RunExit::ERROR:
            return "error";
    }
    return "error";
}

const char* device_name(SoundDevice device) {
    switch (device) {
        case SoundDevice::SOUND_BLASTER:
            return "sb";
        case SoundDevice::COVOX:
            return "covox";
        case SoundDevice::NONE:
            return "none";
    }
    return "none";
}

// The shortest text that reads back as the same double.
std::string json_number(double value) {
    std::array<char, 32> text{};
#ifdef __EMSCRIPTEN__
    // The web build's C++ library has no floating-point to_chars; 17 digits read back too.
    std::snprintf(text.data(), text.size(), "%.17g", value);
    return text.data();
#else
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
#endif
}

// To four decimals: a share of time, not a count to compare exactly.
double busy_share(Tick busy, Tick elapsed) {
    if (elapsed == 0) return 0;
    return std::round(static_cast<double>(busy) / static_cast<double>(elapsed) * 1e4) / 1e4;
}

}  // namespace

RunReport audit_machine(std::string_view program, RunExit exit, Machine& machine) {
    const Bios& bios = machine.bios();
    return {
        .program = std::string(program),
        .exit = exit,
        .virtual_seconds = ticks_to_seconds(machine.now()),
        .frames = machine.frames(),
        .video_mode = machine.vga().bios_mode_in_registers(),
        .timer_divisor = machine.pit().divisor(),
        .vectors_restored = machine.vector(8) == bios.timer_handler() &&
                            machine.vector(9) == bios.keyboard_handler(),
        .sound_device = machine.sound_device_used(),
        .samples = machine.sound_bytes(),
        .bios_keys = bios.buffered_characters(),
        .late_frames = machine.cpu_load().late_frames(),
        .missed_retraces = machine.cpu_load().missed_retraces(),
        .busy = busy_share(machine.cpu_load().busy_ticks(machine.now()), machine.now()),
    };
}

RunReport audit_program(std::string_view program, RunExit exit, Machine& machine) {
    RunReport report = audit_machine(program, exit, machine);
    const ProgramShare share = machine.program_share();
    report.started = ticks_to_seconds(share.started);
    report.virtual_seconds = ticks_to_seconds(machine.now() - share.started);
    report.frames = share.frames;
    report.sound_device = share.sound_device;
    report.samples = share.sound_bytes;
    report.late_frames = share.late_frames;
    report.missed_retraces = share.missed_retraces;
    report.busy = busy_share(share.busy_ticks, machine.now() - share.started);
    return report;
}

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            default:
                // Control characters, and bytes past ASCII as the Latin-1 characters they are.
                if (byte < 0x20 || byte >= 0x7F) {
                    std::array<char, 7> escaped{};
                    std::snprintf(escaped.data(), escaped.size(), "\\u%04x", byte);
                    out += escaped.data();
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

namespace {

// The fields one a line, without the newline after the last.
void append_fields(std::string& json, const RunReport& report, const std::string& indent) {
    std::string separator;
    const auto field = [&](const char* name, const std::string& value) {
        json += separator + indent + "\"" + name + "\": " + value;
        separator = ",\n";
    };
    field("program", json_string(report.program));
    if (report.started) field("started", json_number(*report.started));
    field("exit", json_string(exit_name(report.exit)));
    field("virtual_seconds", json_number(report.virtual_seconds));
    field("frames", std::to_string(report.frames));
    field("video_mode",
          report.video_mode ? std::to_string(*report.video_mode) : json_string("tweaked"));
    field("timer_divisor", std::to_string(report.timer_divisor));
    field("vectors_restored", report.vectors_restored ? "true" : "false");
    field("sound_device", json_string(device_name(report.sound_device)));
    field("samples", std::to_string(report.samples));
    field("bios_keys", json_string(report.bios_keys));
    field("late_frames", std::to_string(report.late_frames));
    field("missed_retraces", std::to_string(report.missed_retraces));
    field("busy", json_number(report.busy));
    if (report.programs) {
        std::string entries;
        for (const RunReport& program : *report.programs) {
            entries += entries.empty() ? "\n" : ",\n";
            entries += indent + "  {\n";
            append_fields(entries, program, indent + "    ");
            entries += "\n" + indent + "  }";
        }
        field("programs", "[" + entries + (entries.empty() ? "]" : "\n" + indent + "]"));
    }
}

}  // namespace

std::string to_json(const RunReport& report) {
    std::string json = "{\n";
    append_fields(json, report, "  ");
    return json + "\n}\n";
}

void write_text_file(const std::string& path, std::string_view text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write '" + path + "': " + std::strerror(errno));
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write '" + path + "'");
}

}  // namespace retrace
